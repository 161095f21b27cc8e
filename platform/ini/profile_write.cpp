// WritePrivateProfileStringA: a lossless edit of the file under a lock. The file is scanned
// once to find where the edit goes, then copied with the edit spliced in to a temporary file
// that replaces it (replace_file.h). Only the key's line changes, or one line or one section
// is added, or the deleted lines go; every other byte stays as it was.
//
// Writers lock the folder (flock on a descriptor of the folder itself), which serialises every
// read-modify-write across threads and processes without leaving lock files where device
// files are listed.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/native_path.h"
#include "platform/platform.h"
#include "platform/ini/profile_file.h"
#include "platform/ini/profile_scan.h"
#include "platform/ini/replace_file.h"

namespace {

using namespace profile;

constexpr uint64_t kUnset = ~static_cast<uint64_t>(0);

const char* line_end_text(LineEnd end) {
    return end == kLf ? "\n" : end == kCr ? "\r" : "\r\n";
}

size_t line_end_size(LineEnd end) {
    return end == kNoEnd ? 0 : end == kCrLf ? 2 : 1;
}

bool has_line_break(const char* text) {
    if (text != nullptr)
        for (; *text != '\0'; ++text)
            if (*text == '\r' || *text == '\n')
                return true;
    return false;
}

// A key that the reader would take for something else: with '=' in it the line defines the key
// before the '=' (so the value could never be read back under this key), and a key that
// begins with '[' makes its line a section header as soon as the line holds a ']'.
bool key_reads_otherwise(const char* key, const char* value) {
    bool bracket = false;
    for (const char* p = key; *p != '\0'; ++p) {
        if (*p == '=')
            return true;
        bracket = bracket || *p == ']';
    }
    while (is_blank(static_cast<unsigned char>(*key)))
        ++key;
    if (*key != '[')
        return false;
    for (const char* p = value; !bracket && *p != '\0'; ++p)
        bracket = *p == ']';
    return bracket;
}

// New names and values lose their leading blanks and keep their trailing ones.
Name left_trimmed(const char* text) {
    while (is_blank(static_cast<unsigned char>(*text)))
        ++text;
    return untrimmed(text);
}

// Whether the stored value (trimmed) is exactly the new one.
class SameValue final : public ValueSink {
public:
    explicit SameValue(Name want) : want_(want) {}

    void begin() override {
        matched_ = 0;
        trailing_ = false;
        differs_ = false;
    }

    void put(unsigned char c, uint64_t) override {
        if (differs_)
            return;
        if (trailing_)
            differs_ = !is_blank(c);
        else if (matched_ < want_.length && c == static_cast<unsigned char>(want_.text[matched_]))
            ++matched_;
        else if (matched_ == want_.length && is_blank(c))
            trailing_ = true;
        else
            differs_ = true;
    }

    bool equal() const {
        const size_t n = want_.length;
        return !differs_ && matched_ == n &&
               (n == 0 || !is_blank(static_cast<unsigned char>(want_.text[n - 1])));
    }

private:
    Name want_;
    size_t matched_ = 0;
    bool trailing_ = false;
    bool differs_ = false;
};

// Setting a key: the first key of that name in the first section of that name, or where a
// new key or section goes.
class SetPlan {
public:
    explicit SetPlan(bool top) : inside(top), entered(top) {}

    LineScanner<SetPlan>* scanner = nullptr;
    SameValue* same = nullptr;
    bool inside;
    bool entered;
    bool found = false;
    bool same_value = false;
    Line key_line{};
    uint64_t insert_at = kUnset; // after the section's last non-blank line
    bool insert_needs_end = false;
    LineEnd first_end = kNoEnd;
    LineEnd last_end = kNoEnd;
    bool any_line = false;

    bool on_line(const Line& line) {
        if (first_end == kNoEnd)
            first_end = line.end;
        last_end = line.end;
        any_line = true;
        if (line.header) {
            if (inside) {
                inside = false;
                scanner->want_keys = false;
            } else if (!entered && line.header_match) {
                inside = entered = true;
                mark_insert(line);
                scanner->want_keys = true;
            }
            return true;
        }
        if (!inside)
            return true;
        if (!line.blank)
            mark_insert(line);
        if (line.key_match && !found) {
            found = true;
            key_line = line;
            same_value = line.has_value && same->equal();
            scanner->want_keys = false;
        }
        return true;
    }

private:
    void mark_insert(const Line& line) {
        insert_at = line.next;
        insert_needs_end = line.end == kNoEnd;
    }
};

// Deleting a key: the first key of that name in any section of that name, in file order.
class DeleteKeyPlan {
public:
    explicit DeleteKeyPlan(bool top) : inside(top) {}

    LineScanner<DeleteKeyPlan>* scanner = nullptr;
    bool inside;
    bool found = false;
    Line line{};

    bool on_line(const Line& l) {
        if (l.header) {
            inside = l.header_match;
            scanner->want_keys = inside;
            return true;
        }
        if (inside && l.key_match) {
            found = true;
            line = l;
            return false;
        }
        return true;
    }
};

// Deleting a section: the first section of that name, from its header to the next header.
class DeleteSectionPlan {
public:
    explicit DeleteSectionPlan(bool top) : inside(top), entered(top) {}

    bool inside;
    bool entered;
    uint64_t start = kUnset;
    uint64_t end = kUnset;

    bool on_line(const Line& line) {
        if (!line.header)
            return true;
        if (inside) {
            end = line.start;
            return false;
        }
        if (line.header_match) {
            inside = entered = true;
            start = line.start;
        }
        return true;
    }
};

// Plans the edit of the open file (fd, or -1 for none) into splices; returns their count, 0
// when the write changes nothing.
int plan(int fd, uint64_t size, LPCSTR section, LPCSTR key, LPCSTR value, Splice* splices) {
    unsigned char chunk[kChunkSize];
    if (key == nullptr) {
        const Name wanted = untrimmed(section);
        DeleteSectionPlan p(wanted.length == 0);
        LineScanner<DeleteSectionPlan> scanner(p, wanted, Name{"", 0});
        const uint64_t mark = scan_file(fd, chunk, scanner);
        if (!p.entered)
            return 0;
        const uint64_t from = p.start == kUnset ? mark : p.start;
        const uint64_t to = p.end == kUnset ? size : p.end;
        if (from >= to)
            return 0;
        splices[0] = Splice{from, to, {}, 0};
        return 1;
    }
    if (value == nullptr) {
        const Name wanted = untrimmed(section);
        DeleteKeyPlan p(wanted.length == 0);
        LineScanner<DeleteKeyPlan> scanner(p, wanted, untrimmed(key));
        p.scanner = &scanner;
        scanner.want_keys = p.inside;
        scan_file(fd, chunk, scanner);
        if (!p.found)
            return 0;
        splices[0] = Splice{p.line.start, p.line.next, {}, 0};
        return 1;
    }

    const Name wanted_section = trimmed(section);
    const Name wanted_key = trimmed(key);
    const Name new_value = left_trimmed(value);
    SameValue same(new_value);
    SetPlan p(wanted_section.length == 0);
    LineScanner<SetPlan> scanner(p, wanted_section, wanted_key);
    p.scanner = &scanner;
    p.same = &same;
    scanner.want_keys = p.inside;
    scanner.sink = &same;
    const uint64_t mark = scan_file(fd, chunk, scanner);
    // Inserted lines end like the file's first line, or with CRLF.
    const char* eol = line_end_text(p.first_end);
    const size_t eol_size = line_end_size(p.first_end == kNoEnd ? kCrLf : p.first_end);

    if (p.found) {
        if (p.same_value)
            return 0;
        // The line becomes the stored key, '=', the value and the line's own end.
        const Line& line = p.key_line;
        int count = 0;
        if (line.first > line.start)
            splices[count++] = Splice{line.start, line.first, {}, 0};
        Splice& s = splices[count++];
        s = Splice{line.first + wanted_key.length, line.next - line_end_size(line.end), {}, 0};
        s.add("=", 1);
        s.add(new_value.text, new_value.length);
        return count;
    }
    const Name new_key = left_trimmed(key);
    Splice& s = splices[0];
    if (p.entered) {
        const uint64_t at = p.insert_at == kUnset ? mark : p.insert_at;
        s = Splice{at, at, {}, 0};
        if (p.insert_needs_end)
            s.add(eol, eol_size);
    } else {
        const Name new_section = left_trimmed(section);
        s = Splice{size, size, {}, 0};
        if (p.any_line && p.last_end == kNoEnd)
            s.add(eol, eol_size);
        s.add("[", 1);
        s.add(new_section.text, new_section.length);
        s.add("]", 1);
        s.add(eol, eol_size);
    }
    s.add(new_key.text, new_key.length);
    s.add("=", 1);
    s.add(new_value.text, new_value.length);
    s.add(eol, eol_size);
    return 1;
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The write, with the folder locked.
BOOL locked_write(int dir, const char* name, LPCSTR section, LPCSTR key, LPCSTR value) {
    struct stat st;
    const bool exists = fstatat(dir, name, &st, 0) == 0;
    if (!exists && errno != ENOENT)
        return fail(windows_error(errno, nullptr));
    if (exists && !S_ISREG(st.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    int fd = -1;
    if (exists) {
        do
            fd = openat(dir, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return fail(windows_error(errno, nullptr));
    }

    Splice splices[2];
    const uint64_t size = exists ? static_cast<uint64_t>(st.st_size) : 0;
    const int count = plan(fd, size, section, key, value, splices);
    BOOL ok = TRUE;
    if (count > 0) {
        // The platform cannot write a file it may not write; renaming over it would.
        if (exists && faccessat(dir, name, W_OK, AT_EACCESS) != 0)
            ok = fail(ERROR_ACCESS_DENIED);
        else
            ok = replace_file(dir, name, fd, exists ? &st : nullptr, splices, count) ? TRUE : FALSE;
    }
    if (fd >= 0)
        close(fd);
    return ok;
}

} // namespace

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path) {
    if (section == nullptr)
        return fail(ERROR_INVALID_PARAMETER);
    // A line break would inject lines into the file.
    if (has_line_break(section) || has_line_break(key) || has_line_break(value))
        return fail(ERROR_INVALID_PARAMETER);
    // Likewise a key whose line would be read as another key or as a section header.
    if (key != nullptr && value != nullptr && key_reads_otherwise(key, value))
        return fail(ERROR_INVALID_PARAMETER);
    char native[kNativePathCapacity];
    if (!native_path(path, native))
        return FALSE;

    // A link is followed: the file it names is the one edited, in that file's folder.
    struct stat st;
    if (lstat(native, &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(native, resolved) == nullptr)
            return fail(windows_error(errno, native));
        if (!native_path(resolved, native))
            return FALSE;
    }

    size_t slash = kUnset;
    size_t length = 0;
    for (; native[length] != '\0'; ++length)
        if (native[length] == '/')
            slash = length;
    const char* name = slash == kUnset ? native : native + slash + 1;
    const bool folder_name = name[0] == '\0' || (name[0] == '.' && name[1] == '\0') ||
                             (name[0] == '.' && name[1] == '.' && name[2] == '\0');
    if (folder_name) {
        const bool is_folder = stat(native, &st) == 0 && S_ISDIR(st.st_mode);
        return fail(is_folder ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    }

    // The folder is the path up to its last separator, "/" for a name at the root.
    const char* folder = ".";
    if (slash == 0)
        folder = "/";
    else if (slash != kUnset) {
        native[slash] = '\0';
        folder = native;
    }
    int dir;
    do
        dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (dir < 0 && errno == EINTR);
    if (dir < 0)
        return fail(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    while (flock(dir, LOCK_EX) != 0 && errno == EINTR) {
    }
    const BOOL ok = locked_write(dir, name, section, key, value);
    close(dir); // releases the lock
    return ok;
}
