// Open-file-description locks (F_OFD_SETLK): unlike a process's record locks, closing another
// descriptor of the same file (a reader in another thread) does not release them, and unlike
// flock they need a descriptor open for writing. The wait polls with growing pauses, as a
// blocking wait cannot be given a limit.
#include "platform/linux/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <time.h>

#include "platform/linux/system_call.h"

namespace profile {

namespace {

struct flock WholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

} // namespace

long long NowMilliseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool LockForWriting(int fd, long long deadline) {
    long pause = 50 * 1000; // nanoseconds, doubled up to 10 ms
    for (;;) {
        struct flock range = WholeFile(F_WRLCK);
        if (platform::RetryInterrupted([&] { return fcntl(fd, F_OFD_SETLK, &range); }) == 0)
            return true;
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            return true; // a file system without locks (NFS without its lock service)
        if (errno != EAGAIN && errno != EACCES)
            return platform::FailWithErrno();
        if (NowMilliseconds() >= deadline) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
        const struct timespec wait = {0, pause};
        nanosleep(&wait, nullptr);
        pause = pause * 2 > 10 * 1000 * 1000 ? 10 * 1000 * 1000 : pause * 2;
    }
}

bool HeldForWriting(int fd) {
    struct flock range = WholeFile(F_WRLCK);
    return fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type == F_WRLCK;
}

void Unlock(int fd) {
    struct flock range = WholeFile(F_UNLCK);
    fcntl(fd, F_OFD_SETLK, &range);
}

} // namespace profile
