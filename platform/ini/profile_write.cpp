// WritePrivateProfileStringA: a lossless edit of the file under a lock. The file is scanned
// once to find where the edit goes (profile_edit.h), then copied with the edit spliced in to a
// temporary file that replaces it (replace_file.h). Only the key's line changes, or one line or
// one section is added, or the deleted lines go; every other byte stays as it was.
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
#include "platform/ini/profile_edit.h"
#include "platform/ini/profile_file.h"
#include "platform/ini/replace_file.h"

namespace {

using namespace profile;

constexpr size_t kUnset = ~static_cast<size_t>(0);

// The open old file, read from its start.
class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    size_t Read(unsigned char* buffer, size_t size) override {
        return read_fully(fd_, buffer, size);
    }

private:
    int fd_;
};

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

    Splice splices[kMaxSplices];
    const uint64_t size = exists ? static_cast<uint64_t>(st.st_size) : 0;
    FdSource source(fd);
    const int count = PlanEdit(exists ? &source : nullptr, size, section, key, value, splices);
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
    if (WriteInjectsLines(section, key, value))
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
