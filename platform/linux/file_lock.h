// Write locks on a whole file that belong to the open file, waited for within a deadline: the
// writers' lock (writer_lock.h) is one on a lock file, or on the profile file itself where no
// lock file can be had.
#ifndef ORVANE_FILE_LOCK_H
#define ORVANE_FILE_LOCK_H

namespace profile {

// How long a write waits for other writers' locks, in all, before it gives up.
constexpr int kLockWaitMilliseconds = 5000;

// A monotonic clock's time in milliseconds.
long long NowMilliseconds();

// Takes the write lock on the whole file open as fd (for writing), waiting until the time
// deadline (NowMilliseconds() + kLockWaitMilliseconds when the write began). The lock belongs
// to the open file, not to the process: another thread's or process's descriptor conflicts
// with it, a forked child that inherits fd shares it, and only Unlock or the last close of the
// open file releases it. Fails with ERROR_SHARING_VIOLATION when the wait ends, or with the
// error of the call. On a file system that keeps no locks it succeeds without one: writers
// there are not serialised, but they still write.
bool LockForWriting(int fd, long long deadline);

// Releases the lock at once, also when a forked child still holds a copy of fd.
void Unlock(int fd);

// Whether some open file holds a write lock on any part of the file open as fd (a read lock
// does not count).
bool HeldForWriting(int fd);

} // namespace profile

#endif
