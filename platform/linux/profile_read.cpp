// GetPrivateProfileStringA: one pass over the file through a fixed chunk on the stack, stopping
// at the line that decides the result. A value is copied into the caller's buffer as it
// streams, so values longer than the chunk work; its trailing blanks and an enclosing pair of
// quotes are dealt with when its line ends.
#include <string.h>
#include <unistd.h>

#include "device_info/device_info.h"
#include "platform/platform.h"
#include "platform/linux/profile_file.h"
#include "platform/ini/profile_scan.h"

namespace {

using profile::IsBlank;

// Builds the value in the caller's buffer as it streams: trailing blanks dropped, then one
// enclosing pair of matching quotes removed, then cut to capacity - 1 characters. An opening
// quote is held back rather than stored, so that the text inside the quotes gets the whole
// capacity. A run of blanks is stored only once a non-blank byte follows it, so nothing past
// the result's terminator is touched; a run too long to hold is read again from the file.
class ResultText final : public profile::ValueSink {
public:
    ResultText(profile::PositionedSource& file, char* buffer, DWORD capacity)
        : file_(file), buffer_(buffer), room_(capacity - 1) {}

    void Begin() override {
        count_ = 0;
        kept_ = 0;
        run_ = 0;
        quote_ = 0;
        last_ = 0;
    }

    void Put(unsigned char c, uint64_t offset) override {
        if (count_ == 0 && (c == '"' || c == '\'')) {
            quote_ = c;
        } else if (IsBlank(c)) {
            if (run_ == 0)
                runOffset_ = offset;
            if (run_ < sizeof held_)
                held_[run_] = static_cast<char>(c);
            ++run_;
            ++count_;
            return;
        } else {
            StoreRun();
            const uint64_t at = Index(count_);
            if (at < room_)
                buffer_[at] = static_cast<char>(c);
        }
        ++count_;
        kept_ = count_;
        last_ = c;
    }

    // Terminates the text and returns its length.
    DWORD Finish() {
        uint64_t length;
        if (quote_ != 0 && kept_ >= 2 && last_ == quote_) {
            length = kept_ - 2;
        } else {
            length = kept_;
            if (quote_ != 0 && length > 0 && room_ > 0) {
                // Not a pair after all: put the held-back quote in front.
                if (length > room_)
                    length = room_;
                for (uint64_t i = length - 1; i > 0; --i)
                    buffer_[i] = buffer_[i - 1];
                buffer_[0] = static_cast<char>(quote_);
            }
        }
        if (length > room_)
            length = room_;
        buffer_[length] = '\0';
        return static_cast<DWORD>(length);
    }

private:
    // Where the value's byte number i is stored.
    uint64_t Index(uint64_t i) const { return quote_ != 0 ? i - 1 : i; }

    // The blanks just passed are inner ones after all.
    void StoreRun() {
        if (run_ == 0)
            return;
        const uint64_t at = Index(count_ - run_);
        if (at < room_) {
            const uint64_t n = run_ < room_ - at ? run_ : room_ - at;
            if (run_ <= sizeof held_) {
                for (uint64_t i = 0; i < n; ++i)
                    buffer_[at + i] = held_[i];
            } else {
                file_.ReadAt(runOffset_, reinterpret_cast<unsigned char*>(buffer_ + at),
                             static_cast<size_t>(n));
            }
        }
        run_ = 0;
    }

    profile::PositionedSource& file_;
    char* buffer_;
    uint64_t room_;
    uint64_t count_ = 0; // bytes received
    uint64_t kept_ = 0;  // bytes up to the last non-blank one
    uint64_t run_ = 0;   // blanks since then
    uint64_t runOffset_ = 0;
    char held_[64];
    unsigned char quote_ = 0;
    unsigned char last_ = 0;
};

// The default: trailing spaces (only) removed, then the quote pair, then the capacity cut.
DWORD CopyDefault(const char* text, char* buffer, DWORD capacity) {
    if (text == nullptr)
        text = "";
    uint64_t length = 0;
    while (text[length] != '\0')
        ++length;
    while (length > 0 && text[length - 1] == ' ')
        --length;
    if (length >= 2 && (text[0] == '"' || text[0] == '\'') && text[length - 1] == text[0]) {
        ++text;
        length -= 2;
    }
    if (length > capacity - 1)
        length = capacity - 1;
    for (uint64_t i = 0; i < length; ++i)
        buffer[i] = text[i];
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

// Follows the sections: only the first section of the wanted name is searched, and the first
// line of the wanted key within it decides.
class Lookup {
public:
    enum Outcome { kAbsent, kValue, kNoValue };

    explicit Lookup(bool startsInside) : inside_(startsInside) {}

    Outcome outcome = kAbsent;
    profile::LineScanner<Lookup>* scanner = nullptr;

    bool OnLine(const profile::Line& line) {
        if (line.header) {
            if (inside_)
                return false; // the wanted section has ended
            if (line.headerMatch) {
                inside_ = true;
                scanner->wantKeys = true;
            }
            return true;
        }
        if (inside_ && line.keyMatch) {
            outcome = line.hasValue ? kValue : kNoValue;
            return false;
        }
        return true;
    }

private:
    bool inside_;
};

// Copies up to length bytes of the file from offset to out; returns how many arrived.
size_t CopyFromFile(profile::PositionedSource& file, uint64_t offset, size_t length, char* out) {
    return file.ReadAt(offset, reinterpret_cast<unsigned char*>(out), length);
}

// Builds the platform's list of names in the caller's buffer as the file streams: the section
// names, or the key names of the first section of the wanted name, each followed by a NUL, and
// one more NUL after the last. The list fits when it leaves a byte spare (bytes up to
// capacity - 2); otherwise bytes 0 to capacity - 3 receive its start, cut anywhere, and the
// last two bytes are NULs. Names are copied from the file at the offsets the scanner reports,
// so nothing beyond the list's last NUL is touched.
class NameList {
public:
    enum Kind { kSections, kKeys };

    NameList(Kind kind, profile::PositionedSource& file, char* buffer, DWORD capacity,
             bool startsInside)
        : kind_(kind), file_(file), buffer_(buffer), capacity_(capacity), inside_(startsInside) {}

    bool OnLine(const profile::Line& line) {
        if (line.blank)
            return true;
        if (kind_ == kSections) {
            // An empty header names no section that could be listed.
            return !line.header || line.nameEnd == line.nameStart || Append(line);
        }
        if (line.header) {
            if (inside_)
                return false; // the wanted section has ended
            inside_ = line.headerMatch;
            return true;
        }
        // A key needs a '='; a line that begins with ';' is no key of the list.
        return !inside_ || !line.hasEquals || line.lead == ';' || Append(line);
    }

    // Terminates the list and returns its length without the last NUL.
    DWORD Finish() {
        if (!cut_)
            buffer_[used_] = '\0';
        return static_cast<DWORD>(used_);
    }

private:
    // Adds the line's name; returns false once the list has been cut.
    bool Append(const profile::Line& line) {
        const uint64_t length = line.nameEnd - line.nameStart;
        const uint64_t room = capacity_ >= 2 ? capacity_ - 2 : 0;
        if (used_ + length + 1 <= room) {
            used_ +=
                CopyFromFile(file_, line.nameStart, static_cast<size_t>(length), buffer_ + used_);
            buffer_[used_++] = '\0';
            return true;
        }
        used_ +=
            CopyFromFile(file_, line.nameStart, static_cast<size_t>(room - used_), buffer_ + used_);
        buffer_[used_] = '\0';
        if (capacity_ >= 2)
            buffer_[used_ + 1] = '\0';
        cut_ = true;
        return false;
    }

    Kind kind_;
    profile::PositionedSource& file_;
    char* buffer_;
    uint64_t capacity_;
    bool inside_;
    bool cut_ = false;
    uint64_t used_ = 0; // bytes of the list so far
};

// With a null section the list of section names, with a null key that of the key names of the
// section (named untrimmed, as on the platform). A list of keys that comes out empty gives the
// default instead, copied as it is; a list of sections never does.
DWORD ListNames(LPCSTR section, LPCSTR defaultText, LPSTR buffer, DWORD capacity, LPCSTR path) {
    const NameList::Kind kind = section == nullptr ? NameList::kSections : NameList::kKeys;
    DWORD length = 0;
    for (int attempt = 1;; ++attempt) {
        profile::ReadableProfile file(path);
        if (!file.Ok()) {
            buffer[0] = '\0';
            break;
        }
        const profile::Name wantedSection =
            kind == NameList::kKeys ? profile::Untrimmed(section) : profile::Name{"", 0};
        NameList list(kind, file, buffer, capacity, wantedSection.length == 0);
        profile::LineScanner<NameList> scanner(list, wantedSection, profile::Name{"", 0});
        scanner.wantNames = true;
        profile::ScanProfile(file, scanner);
        length = list.Finish();
        if (file.Settled() || attempt == profile::kReadAttempts)
            break;
    }
    if (length > 0 || kind == NameList::kSections)
        return length;
    lstrcpynA(buffer, defaultText != nullptr ? defaultText : "",
              capacity > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(capacity));
    return static_cast<DWORD>(lstrlenA(buffer));
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               DWORD capacity, LPCSTR path) {
    if (buffer == nullptr || capacity == 0)
        return 0;
    if (section == nullptr || key == nullptr)
        return ListNames(section, defaultText, buffer, capacity, path);
    // A read that may have met a rewrite in place is made again (profile_file.h).
    for (int attempt = 1;; ++attempt) {
        profile::ReadableProfile file(path);
        if (!file.Ok())
            break;
        const profile::Name wantedSection = profile::Trimmed(section);
        ResultText value(file, buffer, capacity);
        Lookup lookup(wantedSection.length == 0);
        profile::LineScanner<Lookup> scanner(lookup, wantedSection, profile::Trimmed(key));
        lookup.scanner = &scanner;
        scanner.wantKeys = wantedSection.length == 0;
        scanner.sink = &value;
        profile::ScanProfile(file, scanner);
        if (!file.Settled() && attempt < profile::kReadAttempts)
            continue;
        if (lookup.outcome == Lookup::kValue)
            return value.Finish();
        break;
    }
    return CopyDefault(defaultText, buffer, capacity);
}

namespace {

// Matches the keys prefix + a line index below count in decimal, without leading zeros (as the
// composed keys are written), the way NameMatcher matches one name: blanks trimmed at both ends,
// A-Z in either case. Index() is the line's index once Matches().
class MessageLineKey {
public:
    MessageLineKey(profile::Name prefix, uint32_t count)
        : prefix_(reinterpret_cast<const unsigned char*>(prefix.text)), length_(prefix.length),
          count_(count) {}

    void Reset() {
        state_ = kLead;
        matched_ = 0;
        index_ = 0;
        digits_ = 0;
    }

    void Feed(unsigned char c) {
        switch (state_) {
        case kLead:
            if (IsBlank(c))
                return;
            state_ = kPrefix;
            [[fallthrough]];
        case kPrefix:
            if (matched_ < length_) {
                if (FoldCase(c) == FoldCase(prefix_[matched_]))
                    ++matched_;
                else
                    state_ = kFail;
                return;
            }
            state_ = kDigits;
            [[fallthrough]];
        case kDigits:
            // A leading zero is the whole index: "String05" names no line.
            if (IsDecimalDigit(c) && !(digits_ == 1 && index_ == 0)) {
                index_ = index_ * 10 + static_cast<uint32_t>(c - '0');
                ++digits_;
                if (index_ >= count_)
                    state_ = kFail;
            } else if (digits_ > 0 && IsBlank(c)) {
                state_ = kTrail;
            } else {
                state_ = kFail;
            }
            return;
        case kTrail:
            if (!IsBlank(c))
                state_ = kFail;
            return;
        case kFail:
            return;
        }
    }

    bool Hopeless() const { return state_ == kFail; }
    bool Matches() const { return (state_ == kDigits || state_ == kTrail) && digits_ > 0; }
    uint32_t Index() const { return index_; }

private:
    enum State : uint8_t { kLead, kPrefix, kDigits, kTrail, kFail };
    const unsigned char* prefix_;
    size_t length_;
    uint32_t count_;
    State state_ = kLead;
    size_t matched_ = 0;
    uint32_t index_ = 0;
    uint32_t digits_ = 0;
};

// Finds the lines of a message in one pass: where the line of each line's key begins (the first
// line of its key in the first section of the name decides, as for a read of that key alone).
// No value is followed on the way. Offsets fit 32 bits, as a file beyond the bound is not read.
class MessageLines {
public:
    MessageLines(uint32_t count, bool startsInside) : count_(count), inside_(startsInside) {}

    profile::LineScanner<MessageLines, MessageLineKey>* scanner = nullptr;

    bool OnLine(const profile::Line& line) {
        if (line.header) {
            if (inside_)
                return false; // the section has ended
            if (line.headerMatch) {
                inside_ = true;
                scanner->wantKeys = true;
            }
            return true;
        }
        if (!inside_ || !line.keyMatch)
            return true;
        const uint32_t i = scanner->Key().Index();
        if (Has(seen_, i))
            return true;
        Set(seen_, i);
        // A key without '=' reads as absent: an empty line.
        if (line.hasValue)
            Set(hasValue_, i);
        start_[i] = static_cast<uint32_t>(line.start);
        return ++found_ < count_;
    }

    // Whether line i has a value, and where its line begins.
    bool HasValue(uint32_t i) const { return Has(hasValue_, i); }
    uint32_t Start(uint32_t i) const { return start_[i]; }

private:
    using Bits = unsigned char[(ORVANE_MESSAGE_MAX_LINES + 7) / 8];
    static bool Has(const Bits& bits, uint32_t i) { return (bits[i / 8] >> (i % 8) & 1u) != 0; }
    static void Set(Bits& bits, uint32_t i) {
        bits[i / 8] = static_cast<unsigned char>(bits[i / 8] | (1u << (i % 8)));
    }

    uint32_t count_;
    bool inside_;
    uint32_t found_ = 0;
    Bits seen_ = {};
    Bits hasValue_ = {};
    uint32_t start_[ORVANE_MESSAGE_MAX_LINES];
};

// Builds the value of the key line that begins at offset start (one whose first '=' comes
// before any NUL) in out, as the reader does (ResultText: at most 255 characters); returns its
// length. The value is what follows the first '=' and the blanks after it, up to the line's end.
__attribute__((noinline)) uint32_t ReadValueAt(profile::PositionedSource& file, uint64_t start,
                                               char* out) {
    ResultText value(file, out, 256);
    value.Begin();
    enum { kKey, kLead, kValue } part = kKey;
    unsigned char chunk[512];
    for (uint64_t offset = start;;) {
        const size_t got = file.ReadAt(offset, chunk, sizeof chunk);
        for (size_t i = 0; i < got; ++i) {
            const unsigned char c = chunk[i];
            if (part == kKey) {
                if (c == '=')
                    part = kLead;
                continue;
            }
            if (c == '\n' || c == '\r' || c == '\0')
                return value.Finish();
            if (part == kLead && IsBlank(c))
                continue;
            part = kValue;
            value.Put(c, offset + i);
        }
        if (got < sizeof chunk)
            return value.Finish();
        offset += got;
    }
}

// Joins the lines of the file open as file into text: one pass to find them, then each value
// from its place. Apart from the opening of the file, whose path buffers never share the stack
// with the offsets of the lines.
__attribute__((noinline)) void JoinLines(profile::ReadableProfile& file, profile::Name section,
                                         profile::Name key, uint32_t lines, char* text) {
    MessageLines message(lines, section.length == 0);
    if (file.Ok()) {
        profile::LineScanner<MessageLines, MessageLineKey> scanner(message, section,
                                                                   MessageLineKey(key, lines));
        message.scanner = &scanner;
        scanner.wantKeys = section.length == 0;
        profile::ScanProfile(file, scanner);
    }
    // The lines in order, each straight into its place: line i starts at most i * 256 bytes in.
    char* out = text;
    for (uint32_t i = 0; i < lines; ++i) {
        if (i > 0)
            *out++ = '\n';
        if (message.HasValue(i))
            out += ReadValueAt(file, message.Start(i), out);
        *out = '\0';
    }
}

} // namespace

void ReadProfileLines(LPCSTR section, LPCSTR prefix, int32_t count, LPSTR text, LPCSTR path) {
    text[0] = '\0';
    if (count < 1)
        return;
    const uint32_t lines =
        count > ORVANE_MESSAGE_MAX_LINES ? ORVANE_MESSAGE_MAX_LINES : static_cast<uint32_t>(count);
    // A line's key is trimmed as a whole: the prefix loses its leading blanks only.
    profile::Name key = profile::Untrimmed(prefix);
    while (key.length > 0 && profile::IsNameBlank(static_cast<unsigned char>(key.text[0]))) {
        ++key.text;
        --key.length;
    }
    const profile::Name wantedSection = profile::Trimmed(section);
    // A read that may have met a rewrite in place is made again (profile_file.h).
    for (int attempt = 1;; ++attempt) {
        profile::ReadableProfile file(path);
        JoinLines(file, wantedSection, key, lines, text);
        if (!file.Ok() || file.Settled() || attempt == profile::kReadAttempts)
            return;
    }
}
