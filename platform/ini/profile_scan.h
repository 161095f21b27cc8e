// The lexical layer of profile (INI) files, shared by the reader and the writer: a scanner that
// takes the file in chunks of any size and reports each line once it has ended, together with
// what the line means for one wanted section and key. Nothing is buffered but a few counters,
// so lines and files of any length work.
//
// Lines end at LF, at CR and at CRLF; a NUL ends the line's content. Blanks (space, TAB, VT, FF,
// Ctrl-Z) are trimmed around lines, names and values. A line whose first non-blank byte is '['
// and which holds a ']' later is a section header named by the text up to its last ']'. Any
// other line is split at its first '=' into key and value; without '=' it is a key alone.
#ifndef ORVANE_PROFILE_SCAN_H
#define ORVANE_PROFILE_SCAN_H

#include <stddef.h>
#include <stdint.h>

#include "base/characters.h"

namespace profile {

// The chunk through which every profile file is scanned and copied, on both builds: most device
// files fit one.
constexpr size_t kChunkSize = 4096;

inline bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == 0x0B || c == 0x0C || c == 0x1A;
}

// A UTF-8 byte order mark at the start of a file is skipped.
inline bool HasByteOrderMark(const unsigned char* data, size_t size) {
    return size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
}

// A text with its blanks trimmed at both ends: the pointer moves, the length shrinks.
struct Name {
    const char* text;
    size_t length;
};

// The names a caller passes lose CR and LF at their ends too, as on the platform (a stored
// name cannot hold them: lines end there).
inline bool IsNameBlank(unsigned char c) {
    return IsBlank(c) || c == '\r' || c == '\n';
}

inline Name Trimmed(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (IsNameBlank(*p))
        ++p;
    size_t n = 0;
    while (p[n] != '\0')
        ++n;
    while (n > 0 && IsNameBlank(p[n - 1]))
        --n;
    return Name{reinterpret_cast<const char*>(p), n};
}

inline Name Untrimmed(const char* text) {
    size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return Name{text, n};
}

// Decides, byte by byte, whether a streamed name equals the wanted one once the stream's blanks
// are trimmed at both ends. A wanted name with a blank at either end matches nothing, since a
// stored name never has one.
class NameMatcher {
public:
    explicit NameMatcher(Name want)
        : want_(reinterpret_cast<const unsigned char*>(want.text)), length_(want.length),
          never_(want.length > 0 && (IsBlank(want_[0]) || IsBlank(want_[want.length - 1]))) {}

    void Reset() {
        state_ = kLead;
        matched_ = 0;
    }

    void Feed(unsigned char c) {
        switch (state_) {
        case kLead:
            if (IsBlank(c))
                return;
            state_ = kMatch;
            [[fallthrough]];
        case kMatch:
            if (matched_ < length_ && FoldCase(c) == FoldCase(want_[matched_]))
                ++matched_;
            else if (matched_ == length_ && IsBlank(c))
                state_ = kTrail;
            else
                state_ = kFail;
            return;
        case kTrail:
            if (!IsBlank(c))
                state_ = kFail;
            return;
        case kFail:
            return;
        }
    }

    // No further byte can make the name match.
    bool Hopeless() const { return never_ || state_ == kFail; }

    bool Matches() const {
        if (never_)
            return false;
        return state_ == kTrail || ((state_ == kLead || state_ == kMatch) && matched_ == length_);
    }

private:
    enum State : uint8_t { kLead, kMatch, kTrail, kFail };
    const unsigned char* want_;
    size_t length_;
    bool never_;
    State state_ = kLead;
    size_t matched_ = 0;
};

// Receives the value of a line whose key matched: every byte after the '=' and the blanks that
// follow it, up to the end of the line's content, with its offset in the file. Trailing
// blanks are the sink's to drop.
class ValueSink {
public:
    virtual void Begin() = 0;
    virtual void Put(unsigned char c, uint64_t offset) = 0;

protected:
    ~ValueSink() = default;
};

enum LineEnd : uint8_t { kNoEnd, kLf, kCr, kCrLf };

// One ended line. Offsets count from the start of the file.
struct Line {
    uint64_t start;      // first byte of the line
    uint64_t first;      // first non-blank byte (contentEnd for a blank line)
    uint64_t contentEnd; // line end, NUL or end of file
    uint64_t next;       // start of the next line
    LineEnd end;
    bool blank;       // nothing but blanks before contentEnd
    bool header;      // a section header
    bool headerMatch; // ... named like the wanted section
    bool keyMatch;    // not a header, and its key is the wanted one (only while keys are wanted)
    bool hasValue;    // ... and it has a '='
    // While the scanner's wantNames is set: the trimmed name of a header, or the trimmed key of
    // any other line (up to its first '=' or its end), as offsets; whether that line has a '=';
    // and the line's first non-blank byte.
    uint64_t nameStart;
    uint64_t nameEnd;
    bool hasEquals;
    unsigned char lead;
};

// Owner provides bool OnLine(const Line&), returning false to stop the scan. It may change
// wantKeys and sink between lines. KeyMatcher decides which keys are wanted, with the members of
// NameMatcher (Reset, Feed, Hopeless, Matches).
template <class Owner, class KeyMatcher = NameMatcher> class LineScanner {
public:
    LineScanner(Owner& owner, Name section, Name key)
        : owner_(owner), section_(section), key_(key) {}
    LineScanner(Owner& owner, Name section, const KeyMatcher& key)
        : owner_(owner), section_(section), key_(key) {}

    // The key matcher, as the line's bytes so far have left it.
    const KeyMatcher& Key() const { return key_; }

    // Where the first fed byte lies in the file (after a byte order mark).
    void StartAt(uint64_t offset) {
        offset_ = offset;
        BeginLine(offset);
    }

    bool wantKeys = false;
    ValueSink* sink = nullptr;
    // Every line reports where its name lies (Line::nameStart, nameEnd); for listing names.
    bool wantNames = false;

    // Returns false once the owner has stopped the scan.
    bool Feed(const unsigned char* data, size_t size) {
        for (size_t i = 0; i < size; ++i, ++offset_) {
            const unsigned char c = data[i];
            switch (state_) {
            case kAfterCr:
                if (c == '\n') {
                    if (!Emit(kCrLf, offset_ + 1))
                        return false;
                    continue;
                }
                if (!Emit(kCr, offset_))
                    return false;
                [[fallthrough]];
            case kStart:
                if (c == '\n' || c == '\r' || c == '\0') {
                    line_.first = offset_;
                    if (!EndContent(c))
                        return false;
                } else if (!IsBlank(c)) {
                    StartContent(c);
                }
                continue;
            case kContent:
                if (c == '\n' || c == '\r' || c == '\0') {
                    if (!EndContent(c))
                        return false;
                } else {
                    Content(c);
                }
                continue;
            case kSkip:
                if (c == '\n' || c == '\r') {
                    if (!EndContent(c))
                        return false;
                    continue;
                }
                if (c == '\0' && line_.contentEnd == kOpen)
                    line_.contentEnd = offset_;
                // Nothing in the rest of this line matters: run to the next byte that may.
                {
                    size_t j = i + 1;
                    while (j < size && data[j] != '\n' && data[j] != '\r' && data[j] != '\0')
                        ++j;
                    offset_ += j - 1 - i;
                    i = j - 1;
                }
                continue;
            }
        }
        return true;
    }

    // The end of the file ends the last line.
    void Finish() {
        if (state_ == kAfterCr) {
            Emit(kCr, offset_);
            return;
        }
        if (offset_ == line_.start)
            return;
        if (state_ == kStart)
            line_.first = offset_;
        if (line_.contentEnd == kOpen)
            line_.contentEnd = offset_;
        Emit(kNoEnd, offset_);
    }

private:
    static constexpr uint64_t kOpen = ~static_cast<uint64_t>(0);
    enum State : uint8_t { kStart, kContent, kSkip, kAfterCr };

    void BeginLine(uint64_t start) {
        state_ = kStart;
        line_ = Line{start, kOpen, kOpen, kOpen, kNoEnd, true,  false,
                     false, false, false, 0,     0,      false, 0};
    }

    void StartContent(unsigned char c) {
        line_.first = offset_;
        line_.blank = false;
        state_ = kContent;
        bracket_ = c == '[';
        closed_ = false;
        headerCandidate_ = false;
        section_.Reset();
        keyActive_ = wantKeys || wantNames;
        equals_ = false;
        if (wantNames) {
            line_.lead = c;
            nameStart_ = kOpen;
            // A '[' is part of a key, should no ']' follow.
            lastNonBlank_ = bracket_ ? offset_ + 1 : offset_;
        }
        valueLead_ = true;
        key_.Reset();
        if (bracket_) {
            // The '[' opens a header name but also starts a key, should no ']' follow.
            if (keyActive_)
                key_.Feed(c);
        } else {
            Content(c);
        }
    }

    void Content(unsigned char c) {
        if (wantNames)
            TrackName(c);
        if (bracket_) {
            if (c == ']') {
                closed_ = true;
                headerCandidate_ = section_.Matches();
            }
            section_.Feed(c);
        }
        if (keyActive_) {
            if (!equals_) {
                if (c == '=') {
                    equals_ = true;
                    if (wantNames) {
                        // The key is complete and the value is of no interest.
                        keyActive_ = false;
                    } else if (key_.Matches()) {
                        if (sink != nullptr)
                            sink->Begin();
                        else if (!bracket_)
                            state_ = kSkip; // the key matched, and nobody wants its value
                    } else {
                        keyActive_ = false;
                    }
                } else {
                    key_.Feed(c);
                    // A key that can no longer match makes the rest of a plain line
                    // irrelevant (a '[' line still watches for its ']').
                    if (key_.Hopeless() && !wantNames)
                        keyActive_ = false;
                }
            } else if (!(valueLead_ && IsBlank(c))) {
                valueLead_ = false;
                if (sink != nullptr)
                    sink->Put(c, offset_);
            }
        }
        if (!bracket_ && !keyActive_)
            state_ = kSkip;
    }

    // Follows the bounds of the line's name, as the byte c after the first non-blank one
    // arrives: a header's name runs from the first non-blank byte after its '[' to the last
    // non-blank one before its last ']'; a key, from the line's first non-blank byte to the last
    // non-blank one before its first '='.
    void TrackName(unsigned char c) {
        if (bracket_ && nameStart_ == kOpen && !IsBlank(c))
            nameStart_ = offset_;
        if (bracket_ && c == ']')
            headerEnd_ = lastNonBlank_;
        if (c == '=' && !equals_)
            nameEnd_ = lastNonBlank_;
        if (!IsBlank(c))
            lastNonBlank_ = offset_ + 1;
    }

    // c is LF, CR or NUL.
    bool EndContent(unsigned char c) {
        if (line_.contentEnd == kOpen)
            line_.contentEnd = offset_;
        if (c == '\0') {
            state_ = kSkip;
            return true;
        }
        if (c == '\r') {
            state_ = kAfterCr;
            return true;
        }
        return Emit(kLf, offset_ + 1);
    }

    bool Emit(LineEnd end, uint64_t next) {
        line_.end = end;
        line_.next = next;
        if (!line_.blank) {
            line_.header = bracket_ && closed_;
            line_.headerMatch = line_.header && headerCandidate_;
            line_.keyMatch = !line_.header && keyActive_ && (equals_ || key_.Matches());
            line_.hasValue = line_.keyMatch && equals_;
            if (wantNames) {
                line_.hasEquals = !line_.header && equals_;
                if (line_.header) {
                    line_.nameStart = nameStart_;
                    line_.nameEnd = headerEnd_ > nameStart_ ? headerEnd_ : nameStart_;
                } else {
                    line_.nameStart = line_.first;
                    line_.nameEnd = equals_ ? nameEnd_ : lastNonBlank_;
                }
            }
        }
        const bool goOn = owner_.OnLine(line_);
        BeginLine(next);
        return goOn;
    }

    Owner& owner_;
    NameMatcher section_;
    KeyMatcher key_;
    uint64_t offset_ = 0;
    Line line_{};
    State state_ = kStart;
    bool bracket_ = false;
    bool closed_ = false;
    bool headerCandidate_ = false;
    bool keyActive_ = false;
    bool equals_ = false;
    bool valueLead_ = true;
    uint64_t nameStart_ = 0;    // the header's name
    uint64_t headerEnd_ = 0;    // ... and its end, as far as the line has come
    uint64_t nameEnd_ = 0;      // the end of the key before the first '='
    uint64_t lastNonBlank_ = 0; // just after the last non-blank byte so far
};

// Feeds a file to the scanner chunk by chunk, after skipping a UTF-8 byte order mark: first
// the n bytes already in buffer, then each chunk that next(buffer) reads into it (returning its
// length, 0 at the end). Returns the length of the mark (0 or 3).
template <class Scanner, class Next>
size_t FeedChunks(unsigned char* buffer, size_t n, Scanner& scanner, Next next) {
    const size_t mark = HasByteOrderMark(buffer, n) ? 3 : 0;
    scanner.StartAt(mark);
    size_t skip = mark;
    while (n > 0) {
        if (!scanner.Feed(buffer + skip, n - skip))
            return mark;
        skip = 0;
        n = next(buffer);
    }
    scanner.Finish();
    return mark;
}

} // namespace profile

#endif
