// The lock that serialises the writers of one profile file, across threads and processes, and
// that only a user who may write the file can take: a write lock on a lock file beside it
// (".NAME.~lock"; for a file with more than one link also ".~lock." and its inode number, which
// every link in the folder shares), readable and writable by exactly those whom the file's mode
// lets write it, so that a user who may only read the file can neither open it nor lock it. A
// reader's descriptor, read lock or flock on the file itself holds no writer back. A lock file
// lives while a writer holds it: its holder removes it (one a killed writer left is taken over
// by the next), and a writer that got the lock of a removed one takes it again.
//
// Where no lock file can be had (a folder the writer may not create in, a file system without
// unnamed files, a lock file that someone who could not write the file put there and that the
// writer may not remove), writers lock the file itself, as a reader can then hold them off for
// the wait's bound. Writers of both kinds exclude each other: a writer of the file's lock checks
// after taking it that no lock file has appeared, and one of a lock file waits until no writer
// holds the file's lock.
#ifndef ORVANE_WRITER_LOCK_H
#define ORVANE_WRITER_LOCK_H

#include <stdint.h>
#include <sys/stat.h>

#include "platform/linux/folder_walk.h"

namespace profile {

class WriterLock {
public:
    WriterLock() = default;
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    ~WriterLock() { Release(); }

    // Takes the lock of the file name open for writing as fd (status info, in folder, an O_PATH
    // descriptor), waiting until the time deadline (NowMilliseconds()). Fails with
    // ERROR_SHARING_VIOLATION when the wait ends, or with the error of a call. On a file system
    // that keeps no locks it succeeds without one, as writers there cannot be serialised.
    bool Take(int folder, const char* name, int fd, const struct stat& info, long long deadline);

    // Releases the lock at once (removing its lock file), also when a forked child still holds
    // a copy of a descriptor.
    void Release();

private:
    // The names are made when needed, so that the lock takes little of the stack that the
    // edit runs on.
    struct LockFile {
        bool byName;
        int fd = -1; // while held
    };
    enum class Got { kLocked, kFailed, kAgain, kNoLockFile };

    Got TakeLockFile(LockFile& lock, const struct stat& info, long long deadline);
    Got TakeLockFiles(const struct stat& info, long long deadline);
    Got TakeFileLock(const struct stat& info, long long deadline);
    bool LockFileAppeared(const LockFile& lock, const struct stat& info) const;
    void ReleaseLockFile(LockFile& lock);
    // Writes the lock file's name into name (platform::kNameCapacity bytes).
    void NameOf(const LockFile& lock, char* name) const;

    int folder_ = -1;
    const char* name_ = nullptr; // the profile file's name in the folder
    int fd_ = -1;                // the profile file
    uint64_t ino_ = 0;
    bool linked_ = false; // more than one link: the inode's lock file too
    bool fileLocked_ = false;
    LockFile byName_{true};
    LockFile byInode_{false};
};

} // namespace profile

#endif
