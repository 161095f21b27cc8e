/*
 * Moves bytes with pread and pwrite at explicit offsets, so the descriptor's own file position is
 * neither used nor changed; a later success does not clear error.
 */
#include "platform/linux/fd_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/linux/system_call.h"

namespace profile {

using platform::RetryInterrupted;

size_t FdFile::ReadAt(uint64_t offset, unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = RetryInterrupted([&] {
            return pread(fd_, buffer + done, size - done, static_cast<off_t>(offset + done));
        });
        if (n < 0)
            error = errno;
        // Zero means end of file: the short count is returned and error stays as it was.
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool FdFile::WriteAt(uint64_t offset, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n =
            RetryInterrupted([&] { return pwrite(fd_, data, size, static_cast<off_t>(offset)); });
        if (n <= 0) {
            // A pwrite that returns 0 sets no errno, so EIO is reported.
            error = n < 0 ? errno : EIO;
            return false;
        }
        // After a short write of 10 of 30 bytes at offset 100, the loop continues with 20 at 110.
        data += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

bool FdFile::Resize(uint64_t size) {
    if (RetryInterrupted([&] { return ftruncate(fd_, static_cast<off_t>(size)); }) == 0)
        return true;
    error = errno;
    return false;
}

bool FdFile::Flush() {
    if (fsync(fd_) == 0)
        return true;
    error = errno;
    return false;
}

void FlushFolder(int folder) {
    // fsync fails on an O_PATH descriptor, so the folder is reopened for reading.
    const int fd =
        RetryInterrupted([&] { return openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace profile
