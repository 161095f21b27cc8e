// GetPrivateProfileStringA: one pass over the file through a fixed chunk on the stack, stopping
// at the line that decides the result. A value is copied into the caller's buffer as it
// streams, so values longer than the chunk work; its trailing blanks and an enclosing pair of
// quotes are dealt with when its line ends.
#include <unistd.h>

#include "platform/platform.h"
#include "platform/ini/profile_file.h"
#include "platform/ini/profile_scan.h"

namespace {

using profile::is_blank;

// Builds the value in the caller's buffer as it streams: trailing blanks dropped, then one
// enclosing pair of matching quotes removed, then cut to capacity - 1 characters. An opening
// quote is held back rather than stored, so that the text inside the quotes gets the whole
// capacity. A run of blanks is stored only once a non-blank byte follows it, so nothing past
// the result's terminator is touched; a run too long to hold is read again from the file.
class ResultText final : public profile::ValueSink {
public:
    ResultText(int fd, char* buffer, DWORD capacity)
        : fd_(fd), buffer_(buffer), room_(capacity - 1) {}

    void begin() override {
        count_ = 0;
        kept_ = 0;
        run_ = 0;
        quote_ = 0;
        last_ = 0;
    }

    void put(unsigned char c, uint64_t offset) override {
        if (count_ == 0 && (c == '"' || c == '\'')) {
            quote_ = c;
        } else if (is_blank(c)) {
            if (run_ == 0)
                run_offset_ = offset;
            if (run_ < sizeof held_)
                held_[run_] = static_cast<char>(c);
            ++run_;
            ++count_;
            return;
        } else {
            store_run();
            const uint64_t at = index(count_);
            if (at < room_)
                buffer_[at] = static_cast<char>(c);
        }
        ++count_;
        kept_ = count_;
        last_ = c;
    }

    // Terminates the text and returns its length.
    DWORD finish() {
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
    uint64_t index(uint64_t i) const { return quote_ != 0 ? i - 1 : i; }

    // The blanks just passed are inner ones after all.
    void store_run() {
        if (run_ == 0)
            return;
        const uint64_t at = index(count_ - run_);
        if (at < room_) {
            const uint64_t n = run_ < room_ - at ? run_ : room_ - at;
            if (run_ <= sizeof held_) {
                for (uint64_t i = 0; i < n; ++i)
                    buffer_[at + i] = held_[i];
            } else {
                for (uint64_t i = 0; i < n;) {
                    const ssize_t got = pread(fd_, buffer_ + at + i, static_cast<size_t>(n - i),
                                              static_cast<off_t>(run_offset_ + i));
                    if (got <= 0)
                        break;
                    i += static_cast<uint64_t>(got);
                }
            }
        }
        run_ = 0;
    }

    int fd_;
    char* buffer_;
    uint64_t room_;
    uint64_t count_ = 0; // bytes received
    uint64_t kept_ = 0;  // bytes up to the last non-blank one
    uint64_t run_ = 0;   // blanks since then
    uint64_t run_offset_ = 0;
    char held_[64];
    unsigned char quote_ = 0;
    unsigned char last_ = 0;
};

// The default: trailing spaces (only) removed, then the quote pair, then the capacity cut.
DWORD copy_default(const char* text, char* buffer, DWORD capacity) {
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

    explicit Lookup(bool starts_inside) : inside_(starts_inside) {}

    Outcome outcome = kAbsent;
    profile::LineScanner<Lookup>* scanner = nullptr;

    bool on_line(const profile::Line& line) {
        if (line.header) {
            if (inside_)
                return false; // the wanted section has ended
            if (line.header_match) {
                inside_ = true;
                scanner->want_keys = true;
            }
            return true;
        }
        if (inside_ && line.key_match) {
            outcome = line.has_value ? kValue : kNoValue;
            return false;
        }
        return true;
    }

private:
    bool inside_;
};

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               DWORD capacity, LPCSTR path) {
    if (buffer == nullptr || capacity == 0)
        return 0;
    // Listing the names of sections or keys is not supported: the list is empty.
    if (section == nullptr || key == nullptr) {
        buffer[0] = '\0';
        if (capacity > 1)
            buffer[1] = '\0';
        return 0;
    }
    const int fd = profile::OpenForReading(path);
    if (fd < 0)
        return copy_default(defaultText, buffer, capacity);

    const profile::Name wanted_section = profile::trimmed(section);
    ResultText value(fd, buffer, capacity);
    Lookup lookup(wanted_section.length == 0);
    profile::LineScanner<Lookup> scanner(lookup, wanted_section, profile::trimmed(key));
    lookup.scanner = &scanner;
    scanner.want_keys = wanted_section.length == 0;
    scanner.sink = &value;
    unsigned char chunk[profile::kChunkSize];
    profile::FirstChunk first;
    if (profile::ReadFirstChunk(fd, chunk, &first))
        profile::ScanChunks(fd, chunk, first.length, first.rest, scanner);
    close(fd);

    if (lookup.outcome == Lookup::kValue)
        return value.finish();
    return copy_default(defaultText, buffer, capacity);
}
