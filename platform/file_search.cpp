// The platform's wildcard file search over a Linux folder: FindFirstFileA, FindNextFileA and
// FindClose.
//
// Names must come sorted, yet a search may hold no more memory than a directory handle needs:
// no list of every name on the heap. So a handle keeps a fixed window of the next kWindow
// names in order. One pass of readdir fills it with the smallest matching names beyond the
// last one handed out (a bounded insertion sort: a name smaller than the window's largest
// evicts it). When the window runs dry and its pass had to leave names out, the folder is read
// again from the start. A folder of n matching names costs ceil(n / kWindow) passes: one for
// up to 256 names, four for 1000, where selecting the successive minimum would cost n passes.
// Memory stays at one allocation of about 70 KiB beside the DIR's own buffer, whatever the
// folder holds.
#include <dirent.h>
#include <errno.h>
#include <new>
#include <string.h>

#include "native_path.h"
#include "platform.h"

namespace {

constexpr int kWindow = 256;
// A Linux file name has at most 255 bytes (NAME_MAX).
constexpr size_t kNameCapacity = 256;

struct Search {
    DIR* dir;
    bool started;  // the first pass has run; later ones rewind the folder
    bool complete; // the last pass held every matching name beyond `last`
    bool has_last;
    int held;   // names in the window
    int served; // names of the window already handed out
    char last[kNameCapacity];
    unsigned short order[kWindow]; // slots of the window, in name order
    unsigned char kinds[kWindow];  // d_type of each slot
    char names[kWindow][kNameCapacity];
    char pattern[kNativePathCapacity];
};

unsigned fold(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

int dot_rank(const char* name) {
    if (name[0] == '.' && name[1] == '\0')
        return 0;
    if (name[0] == '.' && name[1] == '.' && name[2] == '\0')
        return 1;
    return 2;
}

// The order of the platform's search: "." and ".." first, then the bytes with a-z folded to
// upper case. Linux may hold names that differ only in case; their own bytes break the tie, so
// that the order is total and no name is skipped or repeated.
int compare_names(const char* a, const char* b) {
    const int ra = dot_rank(a), rb = dot_rank(b);
    if (ra != rb || ra < 2)
        return ra - rb;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (size_t i = 0;; ++i) {
        const unsigned x = fold(p[i]), y = fold(q[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            break;
    }
    return strcmp(a, b);
}

// '*' matches any run of characters, '?' exactly one, everything else itself regardless of
// ASCII case. A mismatch after a '*' retries with that '*' swallowing one more character.
bool matches(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = ++pattern;
            resume = name;
        } else if (*pattern != '\0' &&
                   (*pattern == '?' || fold(static_cast<unsigned char>(*pattern)) ==
                                           fold(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// One pass over the folder: the window receives the smallest matching names after `last`.
void fill_window(Search* s) {
    if (s->held > 0) {
        memcpy(s->last, s->names[s->order[s->held - 1]], kNameCapacity);
        s->has_last = true;
    }
    if (s->started)
        rewinddir(s->dir);
    s->started = true;
    s->held = 0;
    s->served = 0;
    s->complete = true;
    while (const dirent* entry = readdir(s->dir)) {
        const char* name = entry->d_name;
        const size_t length = strlen(name);
        if (length >= kNameCapacity || !matches(s->pattern, name))
            continue;
        if (s->has_last && compare_names(name, s->last) <= 0)
            continue;
        int slot = s->held;
        if (s->held == kWindow) {
            s->complete = false;
            if (compare_names(name, s->names[s->order[kWindow - 1]]) >= 0)
                continue;
            slot = s->order[--s->held];
        }
        int lo = 0, hi = s->held;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compare_names(s->names[s->order[mid]], name) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        memcpy(s->names[slot], name, length + 1);
        s->kinds[slot] = entry->d_type;
        memmove(s->order + lo + 1, s->order + lo, (s->held - lo) * sizeof s->order[0]);
        s->order[lo] = static_cast<unsigned short>(slot);
        ++s->held;
    }
}

bool next_name(Search* s, WIN32_FIND_DATAA* record) {
    if (s->served == s->held) {
        if (s->complete)
            return false;
        fill_window(s);
        if (s->held == 0)
            return false;
    }
    const int slot = s->order[s->served++];
    memset(record, 0, sizeof *record);
    record->dwFileAttributes =
        s->kinds[slot] == DT_DIR ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    memcpy(record->cFileName, s->names[slot], strlen(s->names[slot]) + 1);
    return true;
}

DWORD open_error(int error) {
    switch (error) {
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
    if (!native_path(searchText, folder))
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
        const DWORD error = open_error(errno);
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
