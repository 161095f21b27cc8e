// The copy goes through one fixed buffer; the temporary file's name starts with '.' so that no
// listing of device files mistakes it for one.
#include "platform/ini/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/ini/profile_file.h"

namespace profile {

namespace {

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies old bytes from offset up to end (or to the end of the file when end is kToEnd).
bool copy_range(int in, uint64_t offset, uint64_t end, int out) {
    char buffer[kChunkSize];
    while (offset < end) {
        const uint64_t want = end - offset < sizeof buffer ? end - offset : sizeof buffer;
        const ssize_t n = pread(in, buffer, static_cast<size_t>(want), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            // The file was cut short under us: refuse rather than write a shorter copy.
            errno = EIO;
            return end == kToEnd;
        }
        if (!write_all(out, buffer, static_cast<size_t>(n)))
            return false;
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

// The new file, written to the temporary file's descriptor.
class FdTarget final : public EditTarget {
public:
    FdTarget(int oldFd, int fd) : oldFd_(oldFd), fd_(fd) {}
    bool CopyOld(uint64_t from, uint64_t to) override { return copy_range(oldFd_, from, to, fd_); }
    bool Put(const char* data, size_t size) override { return write_all(fd_, data, size); }

private:
    int oldFd_;
    int fd_;
};

char* append(char* p, const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        *p++ = text[i];
    return p;
}

// ".NAME.~tmp", the name cut so that the whole stays within NAME_MAX. Writers hold the folder's
// lock while the file exists, so one name per file serves, and whatever a killed writer left
// behind is replaced by the next write rather than piling up.
void temporary_name(char* out, const char* name) {
    size_t length = 0;
    while (name[length] != '\0' && length < 240)
        ++length;
    char* p = out;
    *p++ = '.';
    p = append(p, name, length);
    p = append(p, ".~tmp", 5);
    *p = '\0';
}

} // namespace

bool replace_file(int dir_fd, const char* name, int old_fd, const struct stat* old,
                  const Splice* splices, int count) {
    char temp[256];
    temporary_name(temp, name);
    unlinkat(dir_fd, temp, 0);
    // A new file gets the usual permissions (umask applied); a replaced one keeps its own.
    int fd;
    do
        fd = openat(dir_fd, temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    old != nullptr ? 0600 : 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetLastError(windows_error(errno, nullptr));
        return false;
    }

    int error = 0;
    if (old != nullptr) {
        if (fchmod(fd, old->st_mode & 07777) != 0)
            error = errno;
        else if (old->st_uid != geteuid() || old->st_gid != getegid())
            (void)!fchown(fd, old->st_uid, old->st_gid); // only a privileged writer can
    }
    FdTarget target(old_fd, fd);
    if (error == 0 && !WriteEdited(splices, count, old_fd >= 0, target))
        error = errno;
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && renameat(dir_fd, temp, dir_fd, name) != 0)
        error = errno;
    if (error != 0) {
        unlinkat(dir_fd, temp, 0);
        SetLastError(windows_error(error, nullptr));
        return false;
    }
    // The rename itself must reach the disk; the new file is in place either way.
    fsync(dir_fd);
    return true;
}

} // namespace profile
