// The platform's wildcard file search over a Linux folder: FindFirstFileA, FindNextFileA and
// FindClose.
//
// FindFirstFileA reads the folder once, keeps the matching names with their sort keys and
// closes the folder; FindNextFileA hands the names out in order. A listing thus costs one
// pass of readdir and a sort, whatever the folder holds (rereading the folder for each window
// of a bounded buffer made large folders quadratic). The names live in a pool inside the
// search, 64 KiB, enough for about 1 800 names of the shared data folder's kind; only a larger
// folder moves them to one allocation that grows with it. The sort comes in two steps: the
// first names are selected and sorted before the first one is handed out, the rest only when
// they are asked for, so that the lookup by identifier, which stops after 1000 names, pays
// for a selection and a small sort in a folder of any size.
#include <algorithm>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <new>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/folder_walk.h"
#include "platform/linux/native_path.h"
#include "platform/platform.h"
#include "platform/linux/system_call.h"
#include "platform/linux/wildcard_pattern.h"
#include "base/characters.h"

namespace {

constexpr size_t kPoolBytes = 64 * 1024;
constexpr size_t kPoolNames = 2048;
// Names sorted before the first one is handed out.
constexpr size_t kFirstSorted = 1024;

struct Search {
    size_t count;  // names kept
    size_t served; // names handed out
    size_t sorted; // names in their final place
    size_t used;   // bytes of the pool in use
    size_t room;   // bytes the pool holds
    size_t slots;  // offsets the name table holds
    char* pool;    // inlinePool, or the heap once it is outgrown
    size_t* names; // pool offsets of the names; see AddName for what lies there
    wildcard::Pattern pattern;
    wildcard::Scratch scratch;
    size_t inlineNames[kPoolNames];
    char inlinePool[kPoolBytes];
};

// A kept name: its attribute byte (1 for a folder), then its sort key. The platform's order is
// "." and ".." first, then the bytes with a-z folded to upper case. Linux may hold names that
// differ only in case; their own bytes break the tie, so that the order is total. So the key
// holds a rank byte (1 for ".", 2 for "..", 3 for the rest) and the folded name, then the name
// itself, and two strcmp calls order any two names.
const char* KeyAt(const Search* s, size_t offset) {
    return s->pool + offset + 1;
}

const char* NameOfKey(const char* key) {
    return key + strlen(key) + 1;
}

bool KeyLess(const char* a, const char* b) {
    const int c = strcmp(a, b);
    return c != 0 ? c < 0 : strcmp(NameOfKey(a), NameOfKey(b)) < 0;
}

// Makes room for one more name of size bytes: the pool and the name table move to the heap,
// and double there, when they run full. False when memory runs out.
bool Reserve(Search* s, size_t size) {
    if (s->used + size <= s->room && s->count < s->slots)
        return true;
    if (s->used + size > s->room) {
        size_t room = s->room;
        while (room < s->used + size)
            room *= 2;
        const bool onHeap = s->pool != s->inlinePool;
        char* pool = static_cast<char*>(onHeap ? realloc(s->pool, room) : malloc(room));
        if (pool == nullptr)
            return false;
        if (!onHeap)
            memcpy(pool, s->inlinePool, s->used);
        s->pool = pool;
        s->room = room;
    }
    if (s->count == s->slots) {
        const size_t slots = 2 * s->slots;
        const bool onHeap = s->names != s->inlineNames;
        size_t* names = static_cast<size_t*>(onHeap ? realloc(s->names, slots * sizeof *names)
                                                    : malloc(slots * sizeof *names));
        if (names == nullptr)
            return false;
        if (!onHeap)
            memcpy(names, s->inlineNames, s->count * sizeof *names);
        s->names = names;
        s->slots = slots;
    }
    return true;
}

bool AddName(Search* s, const char* name, size_t length, bool folder) {
    const size_t size = 2 * length + 4;
    if (!Reserve(s, size))
        return false;
    char* entry = s->pool + s->used;
    const bool dots = name[0] == '.' && (length == 1 || (length == 2 && name[1] == '.'));
    entry[0] = folder ? 1 : 0;
    entry[1] = static_cast<char>(dots ? length : 3);
    for (size_t i = 0; i < length; ++i)
        entry[2 + i] = static_cast<char>(FoldCase(static_cast<unsigned char>(name[i])));
    entry[2 + length] = '\0';
    memcpy(entry + 3 + length, name, length + 1);
    s->names[s->count++] = s->used;
    s->used += size;
    return true;
}

void FreeSearch(Search* s) {
    if (s->pool != s->inlinePool)
        free(s->pool);
    if (s->names != s->inlineNames)
        free(s->names);
    delete s;
}

// Whether the name in folderFd, a link or a name of unknown type, leads to a folder: links are
// followed only where the link rule of folder_walk.h lets them be, so that the listing tells
// nothing of a refused link's target.
bool LeadsToFolder(int folderFd, const char* name) {
    platform::FileInFolder file;
    file.folder = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (file.folder < 0)
        return false;
    strcpy(file.name, name);
    for (;;) {
        struct stat info;
        const int flags = AT_SYMLINK_NOFOLLOW | (file.name[0] == '\0' ? AT_EMPTY_PATH : 0);
        if (fstatat(file.folder, file.name, &info, flags) != 0)
            break;
        if (!S_ISLNK(info.st_mode)) {
            close(file.folder);
            return S_ISDIR(info.st_mode);
        }
        if (!platform::FollowLink(&file))
            return false; // the walk has closed the folder
    }
    close(file.folder);
    return false;
}

// Whether an entry is a folder; its type comes with the entry on most file systems, and a
// link counts as what it leads to.
bool IsFolder(int folderFd, const dirent* entry) {
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    const DWORD error = GetLastError(); // a refused link is no failure of the search
    const bool folder = LeadsToFolder(folderFd, entry->d_name);
    SetLastError(error);
    return folder;
}

// The platform's error for a folder that cannot be searched: a name that is there but is no
// folder is error 267; a path that leads nowhere, or through a file, is not found.
DWORD OpenError(int error, const char* folder) {
    struct stat info;
    if (error == ENOTDIR)
        return stat(folder, &info) == 0 ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND;
    if (error == ENOENT)
        return ERROR_PATH_NOT_FOUND;
    return platform::WindowsError(error);
}

// Opens the folder of a search text whose pattern has been replaced by a plain name, under the
// link rule of folder_walk.h (a link on the way is followed only where its owner could have
// written the target), as reads and writes of files do. Returns the descriptor to read, or -1
// with the Windows error in *error (3 also where a file stands for a folder).
int OpenSearchFolder(const char* searchText, DWORD* error) {
    platform::FileInFolder file;
    if (!platform::OpenFolderOf(searchText, &file)) {
        *error = GetLastError();
        return -1;
    }
    const int fd = platform::RetryInterrupted(
        [&] { return openat(file.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        *error = platform::WindowsError(errno);
    close(file.folder);
    return fd;
}

// Reads the whole folder open as fd (which it closes) into the search: every matching name but
// those that hold a '\', which cannot exist on the platform and would read as a path to
// another file. Returns the Windows error, or 0.
DWORD ReadFolder(Search* s, int fd, const char* folder) {
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return OpenError(errno, folder);
    }
    DWORD error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                error = OpenError(errno, folder);
            break;
        }
        const char* name = entry->d_name;
        const size_t length = strlen(name);
        if (memchr(name, '\\', length) != nullptr || !s->pattern.Matches(name, length, s->scratch))
            continue;
        if (!AddName(s, name, length, IsFolder(dirfd(dir), entry))) {
            error = ERROR_NOT_ENOUGH_MEMORY;
            break;
        }
    }
    closedir(dir);
    return error;
}

// Puts the names up to the next one to hand out in their final place.
void SortUpTo(Search* s) {
    if (s->served < s->sorted)
        return;
    const size_t end = s->sorted == 0 && s->count > kFirstSorted ? kFirstSorted : s->count;
    auto less = [s](size_t a, size_t b) { return KeyLess(KeyAt(s, a), KeyAt(s, b)); };
    size_t* first = s->names + s->sorted;
    if (end < s->count)
        std::nth_element(first, s->names + end, s->names + s->count, less);
    std::sort(first, s->names + end, less);
    s->sorted = end;
}

bool NextName(Search* s, WIN32_FIND_DATAA* record) {
    if (s->served == s->count)
        return false;
    SortUpTo(s);
    const size_t offset = s->names[s->served++];
    // Every field but the name is zero (clearing the whole record, name and all, costs more
    // than the rest of the step).
    const WIN32_FIND_DATAA empty = {};
    memcpy(record, &empty, offsetof(WIN32_FIND_DATAA, cFileName));
    record->cAlternateFileName[0] = '\0';
    record->dwFileAttributes =
        s->pool[offset] != 0 ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    strcpy(record->cFileName, NameOfKey(KeyAt(s, offset)));
    return true;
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
    s->count = s->served = s->sorted = s->used = 0;
    s->room = kPoolBytes;
    s->slots = kPoolNames;
    s->pool = s->inlinePool;
    s->names = s->inlineNames;
    if (!s->pattern.Compile(pattern, strlen(pattern))) {
        FreeSearch(s);
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    // The pattern, compiled, gives way to a plain name, so that the folder walk opens the
    // folder that holds it; then the text is cut to the folder itself.
    char* name = slash != nullptr ? slash + 1 : folder;
    name[0] = 'x';
    name[1] = '\0';
    DWORD error = 0;
    const int fd = OpenSearchFolder(folder, &error);
    if (slash == nullptr)
        folder[0] = '.', folder[1] = '\0';
    else
        slash[slash == folder ? 1 : 0] = '\0';

    if (fd >= 0)
        error = ReadFolder(s, fd, folder);
    else if (error == ERROR_PATH_NOT_FOUND)
        error = OpenError(ENOTDIR, folder); // the platform tells a file used as a folder apart
    if (error == 0 && !NextName(s, record))
        error = ERROR_FILE_NOT_FOUND;
    if (error != 0) {
        FreeSearch(s);
        SetLastError(error);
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
    if (!NextName(static_cast<Search*>(search), record)) {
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
    FreeSearch(static_cast<Search*>(search));
    return TRUE;
}
