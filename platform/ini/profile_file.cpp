// Opening and reading profile files.
#include "platform/ini/profile_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace profile {

namespace {

// Whether the folder part of path exists as a folder.
bool folder_exists(const char* path) {
    // Looks only at the text before the last slash: "/x/a.ini" checks "/x", "/a.ini" checks "/",
    // and a bare "a.ini" passes because it needs no folder. A folder part of 4096 bytes or more
    // counts as missing.
    size_t slash = 0;
    bool has_slash = false;
    size_t n = 0;
    for (; path[n] != '\0'; ++n)
        if (path[n] == '/') {
            slash = n;
            has_slash = true;
        }
    if (!has_slash)
        return true;
    char folder[4096];
    if (slash >= sizeof folder)
        return false;
    for (size_t i = 0; i < slash; ++i)
        folder[i] = path[i];
    folder[slash == 0 ? 1 : slash] = '\0';
    if (slash == 0)
        folder[0] = '/';
    struct stat st;
    return stat(folder, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// error is passed by value, so the stat in folder_exists may change errno without affecting the
// result. Without a path, ENOENT becomes ERROR_PATH_NOT_FOUND.
DWORD windows_error(int error, const char* path) {
    switch (error) {
    case ENOENT:
        return path != nullptr && folder_exists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT:
        return 112; // ERROR_DISK_FULL
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return 29; // ERROR_WRITE_FAULT
    }
}

int open_for_reading(const char* native_path) {
    int fd;
    do
        fd = open(native_path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        SetLastError(windows_error(errno, native_path));
    return fd;
}

bool read_first_chunk(int fd, unsigned char* buffer, FirstChunk* first) {
    ssize_t n;
    do
        n = read(fd, buffer, kChunkSize);
    while (n < 0 && errno == EINTR);
    if (n < 0) { // a folder gives EISDIR here, an empty FIFO EAGAIN
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    first->length = static_cast<size_t>(n);
    // A rest of 0 makes scan_chunks stop after this chunk without another read. An empty file
    // passes too, with length 0.
    first->rest = 0;
    if (first->length == kChunkSize) {
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        // A file of 10000 bytes leaves 5904. The comparison keeps the subtraction from wrapping if
        // the file has shrunk since the read.
        first->rest = size > kChunkSize ? size - kChunkSize : 0;
    }
    return true;
}

// An error after some bytes ends the loop like the end of the file does, and the bytes read so far
// still count.
size_t read_fully(int fd, unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, buffer + done, size - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return done;
}

} // namespace profile
