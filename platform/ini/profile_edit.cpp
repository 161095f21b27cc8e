// Planning and applying the lossless edit. The file is scanned once: the scanner reports each
// line with what it means for the wanted section and key, and a finder notes where the edit
// goes. Nothing is buffered but the chunk, so files and lines of any length work.
#include "platform/ini/profile_edit.h"

#include "platform/ini/profile_scan.h"

namespace profile {

namespace {

constexpr uint64_t kUnset = ~static_cast<uint64_t>(0);

const char* LineEndText(LineEnd end) {
    return end == kLf ? "\n" : end == kCr ? "\r" : "\r\n";
}

size_t LineEndSize(LineEnd end) {
    return end == kNoEnd ? 0 : end == kCrLf ? 2 : 1;
}

// New names and values lose their leading blanks and keep their trailing ones.
Name LeftTrimmed(const char* text) {
    while (IsBlank(static_cast<unsigned char>(*text)))
        ++text;
    return Untrimmed(text);
}

// Feeds the whole file to the scanner (FeedChunks); without a source the file is empty.
template <class Scanner> uint64_t ScanSource(ByteSource* source, Scanner& scanner) {
    unsigned char chunk[kChunkSize];
    const size_t n = source != nullptr ? source->Read(chunk, sizeof chunk) : 0;
    return FeedChunks(chunk, n, scanner,
                      [source](unsigned char* buffer) { return source->Read(buffer, kChunkSize); });
}

// Whether the stored value (trimmed) is exactly the new one.
class SameValue final : public ValueSink {
public:
    explicit SameValue(Name want) : want_(want) {}

    void Begin() override {
        matched_ = 0;
        trailing_ = false;
        differs_ = false;
    }

    void Put(unsigned char c, uint64_t) override {
        if (differs_)
            return;
        if (trailing_)
            differs_ = !IsBlank(c);
        else if (matched_ < want_.length && c == static_cast<unsigned char>(want_.text[matched_]))
            ++matched_;
        else if (matched_ == want_.length && IsBlank(c))
            trailing_ = true;
        else
            differs_ = true;
    }

    bool Equal() const {
        const size_t n = want_.length;
        return !differs_ && matched_ == n &&
               (n == 0 || !IsBlank(static_cast<unsigned char>(want_.text[n - 1])));
    }

private:
    Name want_;
    size_t matched_ = 0;
    bool trailing_ = false;
    bool differs_ = false;
};

// Setting a key: finds the first key of that name in the first section of that name, or where
// a new key or section goes.
class SetKeyFinder {
public:
    explicit SetKeyFinder(bool top) : inside(top), entered(top) {}

    LineScanner<SetKeyFinder>* scanner = nullptr;
    SameValue* same = nullptr;
    bool inside;
    bool entered;
    bool found = false;
    bool sameValue = false;
    Line keyLine{};
    uint64_t insertAt = kUnset; // after the section's last non-blank line
    bool insertNeedsEnd = false;
    LineEnd firstEnd = kNoEnd;
    LineEnd lastEnd = kNoEnd;
    bool anyLine = false;

    bool OnLine(const Line& line) {
        if (firstEnd == kNoEnd)
            firstEnd = line.end;
        lastEnd = line.end;
        anyLine = true;
        if (line.header) {
            if (inside) {
                inside = false;
                scanner->wantKeys = false;
            } else if (!entered && line.headerMatch) {
                inside = entered = true;
                MarkInsert(line);
                scanner->wantKeys = true;
            }
            return true;
        }
        if (!inside)
            return true;
        if (!line.blank)
            MarkInsert(line);
        if (line.keyMatch && !found) {
            found = true;
            keyLine = line;
            sameValue = line.hasValue && same->Equal();
            scanner->wantKeys = false;
        }
        return true;
    }

private:
    void MarkInsert(const Line& line) {
        insertAt = line.next;
        insertNeedsEnd = line.end == kNoEnd;
    }
};

// Deleting a key: finds the first key of that name in any section of that name, in file order.
class DeleteKeyFinder {
public:
    explicit DeleteKeyFinder(bool top) : inside(top) {}

    LineScanner<DeleteKeyFinder>* scanner = nullptr;
    bool inside;
    bool found = false;
    Line line{};

    bool OnLine(const Line& l) {
        if (l.header) {
            inside = l.headerMatch;
            scanner->wantKeys = inside;
            return true;
        }
        if (inside && l.keyMatch) {
            found = true;
            line = l;
            return false;
        }
        return true;
    }
};

// Deleting a section: finds the first section of that name, from its header to the next
// header.
class DeleteSectionFinder {
public:
    explicit DeleteSectionFinder(bool top) : inside(top), entered(top) {}

    bool inside;
    bool entered;
    uint64_t start = kUnset;
    uint64_t end = kUnset;

    bool OnLine(const Line& line) {
        if (!line.header)
            return true;
        if (inside) {
            end = line.start;
            return false;
        }
        if (line.headerMatch) {
            inside = entered = true;
            start = line.start;
        }
        return true;
    }
};

int PlanSectionDelete(ByteSource* source, uint64_t size, const char* section, Splice* splices) {
    const Name wanted = Untrimmed(section);
    DeleteSectionFinder finder(wanted.length == 0);
    LineScanner<DeleteSectionFinder> scanner(finder, wanted, Name{"", 0});
    const uint64_t mark = ScanSource(source, scanner);
    if (!finder.entered)
        return 0;
    const uint64_t from = finder.start == kUnset ? mark : finder.start;
    const uint64_t to = finder.end == kUnset ? size : finder.end;
    if (from >= to)
        return 0;
    splices[0] = Splice{from, to, {}, 0};
    return 1;
}

int PlanKeyDelete(ByteSource* source, const char* section, const char* key, Splice* splices) {
    const Name wanted = Untrimmed(section);
    DeleteKeyFinder finder(wanted.length == 0);
    LineScanner<DeleteKeyFinder> scanner(finder, wanted, Untrimmed(key));
    finder.scanner = &scanner;
    scanner.wantKeys = finder.inside;
    ScanSource(source, scanner);
    if (!finder.found)
        return 0;
    splices[0] = Splice{finder.line.start, finder.line.next, {}, 0};
    return 1;
}

} // namespace

int PlanEdit(ByteSource* source, uint64_t size, const char* section, const char* key,
             const char* value, Splice* splices) {
    if (key == nullptr)
        return PlanSectionDelete(source, size, section, splices);
    if (value == nullptr)
        return PlanKeyDelete(source, section, key, splices);

    const Name wantedSection = Trimmed(section);
    const Name wantedKey = Trimmed(key);
    const Name newValue = LeftTrimmed(value);
    SameValue same(newValue);
    SetKeyFinder finder(wantedSection.length == 0);
    LineScanner<SetKeyFinder> scanner(finder, wantedSection, wantedKey);
    finder.scanner = &scanner;
    finder.same = &same;
    scanner.wantKeys = finder.inside;
    scanner.sink = &same;
    const uint64_t mark = ScanSource(source, scanner);
    // Inserted lines end like the file's first line, or with CRLF.
    const char* eol = LineEndText(finder.firstEnd);
    const size_t eolSize = LineEndSize(finder.firstEnd == kNoEnd ? kCrLf : finder.firstEnd);

    if (finder.found) {
        if (finder.sameValue)
            return 0;
        // The line becomes the stored key, '=', the value and the line's own end.
        const Line& line = finder.keyLine;
        int count = 0;
        if (line.first > line.start)
            splices[count++] = Splice{line.start, line.first, {}, 0};
        Splice& s = splices[count++];
        s = Splice{line.first + wantedKey.length, line.next - LineEndSize(line.end), {}, 0};
        s.Add("=", 1);
        s.Add(newValue.text, newValue.length);
        return count;
    }
    const Name newKey = LeftTrimmed(key);
    Splice& s = splices[0];
    if (finder.entered) {
        const uint64_t at = finder.insertAt == kUnset ? mark : finder.insertAt;
        s = Splice{at, at, {}, 0};
        if (finder.insertNeedsEnd)
            s.Add(eol, eolSize);
    } else {
        const Name newSection = LeftTrimmed(section);
        s = Splice{size, size, {}, 0};
        if (finder.anyLine && finder.lastEnd == kNoEnd)
            s.Add(eol, eolSize);
        s.Add("[", 1);
        s.Add(newSection.text, newSection.length);
        s.Add("]", 1);
        s.Add(eol, eolSize);
    }
    s.Add(newKey.text, newKey.length);
    s.Add("=", 1);
    s.Add(newValue.text, newValue.length);
    s.Add(eol, eolSize);
    return 1;
}

bool WriteEdited(const Splice* splices, int count, bool hasOld, EditTarget& target) {
    uint64_t position = 0;
    for (int i = 0; i < count; ++i) {
        const Splice& s = splices[i];
        if (hasOld && !target.CopyOld(position, s.from))
            return false;
        for (int j = 0; j < s.count; ++j)
            if (!target.Put(s.pieces[j].data, s.pieces[j].size))
                return false;
        position = s.to;
    }
    return !hasOld || target.CopyOld(position, kToEnd);
}

} // namespace profile
