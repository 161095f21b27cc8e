// The platform's wildcard file search over a Linux folder: FindFirstFileA, FindNextFileA and
// FindClose.
//
// Names must come sorted, yet a search may hold no more memory than a directory handle needs:
// no list of every name on the heap. So a handle keeps a fixed window: a 64 KiB pool of names
// with their sort keys, filled by one pass of readdir with the matching names after the last
// one handed out, and sorted in place at the end of the pass. When the pool runs full, its
// larger half is dropped and the smallest dropped name bounds the rest of the pass; once the
// window runs dry, the folder is read again from the start. Each pass reads the whole folder,
// the dominant cost (about 0.6 microseconds per entry on ext4), so the pool takes a folder of
// a few thousand short names in one pass, where a window of a few fixed-size slots would need
// several and selecting the successive minimum one pass per name. Memory stays at one
// allocation of about 85 KiB beside the DIR's own buffer, whatever the folder holds.
#include <algorithm>
#include <dirent.h>
#include <errno.h>
#include <new>
#include <stdint.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/native_path.h"
#include "platform/platform.h"
#include "text/digits.h"

namespace {

constexpr size_t kPoolBytes = 64 * 1024;
constexpr int kMaxHeld = 4096;
// A Linux file name has at most 255 bytes (NAME_MAX).
constexpr size_t kNameCapacity = 256;
// A sort key: rank byte, folded name, terminator, the name itself, terminator.
constexpr size_t kKeyCapacity = 2 * kNameCapacity + 1;

struct Search {
    DIR* dir;
    bool started;   // the first pass has run; later ones rewind the folder
    bool complete;  // the last pass held every matching name after `last`
    bool has_last;  // `last` bounds the pass from below
    bool has_limit; // `limit` bounds the pass from above
    int held;       // names in the window
    int served;     // names of the window already handed out
    size_t used;    // bytes of the pool in use
    char last[kKeyCapacity];
    char limit[kKeyCapacity];
    // Pool offsets of the names, in order once a pass has ended. A pooled name is its d_type
    // byte followed by its sort key.
    uint32_t names[kMaxHeld];
    char pool[kPoolBytes];
    char pattern[kNativePathCapacity];
};

// The order of the platform's search is "." and ".." first, then the bytes with a-z folded to
// upper case. Linux may hold names that differ only in case; their own bytes break the tie, so
// that the order is total and no name is skipped or repeated. A key holds a rank byte (1 for
// ".", 2 for "..", 3 for the rest) and the folded name, then the name itself, so that two
// strcmp calls order any two names; it is twice as long as the name plus 3 bytes.
size_t make_key(const char* name, size_t length, char* key) {
    const bool dot = name[0] == '.' && (length == 1 || (length == 2 && name[1] == '.'));
    key[0] = static_cast<char>(dot ? length : 3);
    for (size_t i = 0; i < length; ++i)
        key[1 + i] = static_cast<char>(FoldCase(static_cast<unsigned char>(name[i])));
    key[1 + length] = '\0';
    memcpy(key + 2 + length, name, length + 1);
    return 2 * length + 3;
}

const char* name_of_key(const char* key) {
    return key + strlen(key) + 1;
}

int compare_keys(const char* a, const char* b) {
    const int c = strcmp(a, b);
    return c != 0 ? c : strcmp(name_of_key(a), name_of_key(b));
}

size_t key_size(const char* key) {
    return 2 * strlen(key) + 1;
}

// '*' matches any run of characters, '?' exactly one, everything else itself regardless of
// ASCII case. A mismatch after a '*' retries with that '*' swallowing one more character. As on
// the platform, a ".*" left over at the end of the name matches nothing, so that "*.*" finds
// names without a dot too.
bool matches(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = ++pattern;
            resume = name;
        } else if (*pattern != '\0' &&
                   (*pattern == '?' || FoldCase(static_cast<unsigned char>(*pattern)) ==
                                           FoldCase(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*' || (pattern[0] == '.' && pattern[1] == '*'))
        pattern += *pattern == '*' ? 1 : 2;
    return *pattern == '\0';
}

const char* key_at(const Search* s, uint32_t offset) {
    return s->pool + offset + 1;
}

void sort_by_key(Search* s, int count) {
    std::sort(s->names, s->names + count,
              [s](uint32_t a, uint32_t b) { return compare_keys(key_at(s, a), key_at(s, b)) < 0; });
}

// Drops the larger half of the window; the smallest dropped name bounds the rest of the pass.
// The kept names move to the front of the pool in their pool order, which needs no buffer.
void drop_larger_half(Search* s) {
    sort_by_key(s, s->held);
    const int keep = s->held / 2;
    const char* bound = key_at(s, s->names[keep]);
    memcpy(s->limit, bound, key_size(bound));
    s->has_limit = true;
    s->held = keep;
    std::sort(s->names, s->names + keep);
    size_t to = 0;
    for (int i = 0; i < keep; ++i) {
        const size_t size = 1 + key_size(key_at(s, s->names[i]));
        memmove(s->pool + to, s->pool + s->names[i], size);
        s->names[i] = static_cast<uint32_t>(to);
        to += size;
    }
    s->used = to;
}

// One pass over the folder: the window receives the smallest matching names after `last`.
void fill_window(Search* s) {
    if (s->held > 0) {
        const char* largest = key_at(s, s->names[s->held - 1]);
        memcpy(s->last, largest, key_size(largest));
        s->has_last = true;
    }
    if (s->started)
        rewinddir(s->dir);
    s->started = true;
    s->held = 0;
    s->served = 0;
    s->used = 0;
    s->complete = true;
    s->has_limit = false;
    char key[kKeyCapacity];
    while (const dirent* entry = readdir(s->dir)) {
        const char* name = entry->d_name;
        const size_t length = strlen(name);
        if (length >= kNameCapacity || !matches(s->pattern, name))
            continue;
        const size_t size = 1 + make_key(name, length, key);
        if (s->has_last && compare_keys(key, s->last) <= 0)
            continue;
        bool beyond = s->has_limit && compare_keys(key, s->limit) >= 0;
        while (!beyond && (s->held == kMaxHeld || s->used + size > kPoolBytes)) {
            drop_larger_half(s);
            beyond = compare_keys(key, s->limit) >= 0;
        }
        if (beyond) {
            s->complete = false;
            continue;
        }
        s->pool[s->used] = static_cast<char>(entry->d_type);
        memcpy(s->pool + s->used + 1, key, size - 1);
        s->names[s->held++] = static_cast<uint32_t>(s->used);
        s->used += size;
    }
    sort_by_key(s, s->held);
}

bool next_name(Search* s, WIN32_FIND_DATAA* record) {
    if (s->served == s->held) {
        if (s->complete)
            return false;
        fill_window(s);
        if (s->held == 0)
            return false;
    }
    const uint32_t offset = s->names[s->served++];
    memset(record, 0, sizeof *record);
    record->dwFileAttributes = static_cast<unsigned char>(s->pool[offset]) == DT_DIR
                                   ? FILE_ATTRIBUTE_DIRECTORY
                                   : FILE_ATTRIBUTE_NORMAL;
    strcpy(record->cFileName, name_of_key(key_at(s, offset)));
    return true;
}

// The platform's error for a folder that cannot be searched: a name that is there but is no
// folder is an invalid name; a path that leads nowhere, or through a file, is not found.
DWORD open_error(int error, const char* folder) {
    struct stat info;
    switch (error) {
    case ENOTDIR:
        return stat(folder, &info) == 0 ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_PATH_NOT_FOUND;
    }
}

} // namespace

HANDLE FindFirstFileA(LPCSTR searchText, WIN32_FIND_DATAA* record) {
    char folder[kNativePathCapacity];
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (!ToNativePath(searchText, folder))
        return INVALID_HANDLE_VALUE;

    // Split at the last separator: "a/b*.ini" is the pattern "b*.ini" in "a/", and a text
    // without one searches the current folder.
    char* slash = strrchr(folder, '/');
    const char* pattern = slash != nullptr ? slash + 1 : folder;
    Search* s = new (std::nothrow) Search;
    if (s == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    size_t length = strlen(pattern);
    while (length > 0 && (pattern[length - 1] == '.' || pattern[length - 1] == ' '))
        --length;
    memcpy(s->pattern, pattern, length);
    s->pattern[length] = '\0';
    if (slash == nullptr)
        folder[0] = '.', folder[1] = '\0';
    else
        slash[slash == folder ? 1 : 0] = '\0';

    s->dir = opendir(folder);
    if (s->dir == nullptr) {
        const DWORD error = open_error(errno, folder);
        delete s;
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    s->started = false;
    s->has_last = false;
    s->held = 0;
    fill_window(s);
    if (!next_name(s, record)) {
        closedir(s->dir);
        delete s;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return s;
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* record) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!next_name(static_cast<Search*>(search), record)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE search) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Search* s = static_cast<Search*>(search);
    closedir(s->dir);
    delete s;
    return TRUE;
}
