// Opening and reading profile files.
#include "platform/linux/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device_info/device_info.h"
#include "platform/linux/folder_walk.h"
#include "platform/linux/system_call.h"

namespace profile {

using platform::RetryInterrupted;

// Apart from the reader's frame, so that the path's buffers and the chunk never share a stack.
__attribute__((noinline)) int OpenForReading(const char* path) {
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    const int direct = platform::OpenWithoutLinks(path, kFlags);
    if (direct >= 0)
        return direct;
    platform::FileInFolder file;
    if (!platform::OpenFolderOf(path, &file))
        return -1;
    int fd;
    for (;;) {
        if (file.name[0] == '\0') {
            SetLastError(ERROR_ACCESS_DENIED); // the path names a folder
            fd = -1;
            break;
        }
        fd = RetryInterrupted([&] { return openat(file.folder, file.name, kFlags); });
        if (fd >= 0 || errno != ELOOP) {
            if (fd < 0)
                platform::FailWithErrno();
            break;
        }
        if (!platform::FollowLink(&file)) // the name is a link
            return -1;
    }
    close(file.folder);
    return fd;
}

bool ReadFirstChunk(int fd, unsigned char* buffer, FirstChunk* first) {
    const ssize_t n = RetryInterrupted([&] { return read(fd, buffer, kChunkSize); });
    if (n < 0) { // a folder gives EISDIR here, an empty FIFO EAGAIN
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    first->length = static_cast<size_t>(n);
    first->rest = 0;
    if (first->length == kChunkSize) {
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        // A file beyond the bound is no device file; its first chunk is not scanned.
        if (size > ORVANE_DEVICE_FILE_MAX_BYTES) {
            SetLastError(ERROR_FILE_TOO_LARGE);
            return false;
        }
        first->rest = size > kChunkSize ? size - kChunkSize : 0;
    }
    return true;
}

size_t ReadFully(int fd, unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = RetryInterrupted([&] { return read(fd, buffer + done, size - done); });
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

} // namespace profile

bool ProfileFileTooLarge(LPCSTR path) {
    const DWORD error = GetLastError();
    const int fd = profile::OpenForReading(path);
    bool tooLarge = false;
    if (fd >= 0) {
        struct stat st;
        tooLarge = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                   static_cast<uint64_t>(st.st_size) > ORVANE_DEVICE_FILE_MAX_BYTES;
        close(fd);
    }
    SetLastError(error);
    return tooLarge;
}
