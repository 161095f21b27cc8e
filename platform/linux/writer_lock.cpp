#include "platform/linux/writer_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "platform/linux/file_lock.h"
#include "platform/linux/journal_file.h"
#include "platform/linux/rewrite_file.h"
#include "platform/linux/system_call.h"

namespace profile {

namespace {

using platform::RetryInterrupted;

// The lock file's mode: read and write for each class that may write the file, nothing else.
mode_t LockMode(const struct stat& file) {
    const mode_t writers = file.st_mode & 0222;
    return writers | static_cast<mode_t>(writers << 1);
}

// Whether a lock file (its status) in the folder (its status) is one that only writers of the
// file made and only they may open: as trusted as a journal, and without read or write access
// for any class that may not write the file.
bool LockFileTrusted(const struct stat& lock, const struct stat& file, const struct stat& folder) {
    if (!JournalTrusted(lock, file, folder))
        return false;
    const bool groupMayWrite = (file.st_mode & S_IWGRP) != 0 && lock.st_gid == file.st_gid;
    return ((lock.st_mode & 0060) == 0 || groupMayWrite || (file.st_mode & S_IWOTH) != 0) &&
           ((lock.st_mode & 0006) == 0 || (file.st_mode & S_IWOTH) != 0);
}

// Makes the lock file: unnamed until its owner, group and mode are right, then linked into
// place, so that no writer ever sees it otherwise. 0 when made (or made by another meanwhile),
// else the errno that rules it out.
int MakeLockFile(int folder, const char* name, const struct stat& file) {
    const int fd =
        RetryInterrupted([&] { return openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
    if (fd < 0)
        return errno;
    struct stat info;
    int error = 0;
    if (file.st_gid != getegid())
        fchown(fd, static_cast<uid_t>(-1), file.st_gid);
    mode_t mode = LockMode(file) | 0600;
    if (fstat(fd, &info) != 0)
        error = errno;
    else if (info.st_gid != file.st_gid)
        mode &= ~static_cast<mode_t>(0060); // a group the writer could not give it
    if (error == 0 && fchmod(fd, mode) != 0)
        error = errno;
    char self[32];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (error == 0 && linkat(AT_FDCWD, self, folder, name, AT_SYMLINK_FOLLOW) != 0 &&
        errno != EEXIST)
        error = errno;
    close(fd);
    return error;
}

bool RulesOutLockFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == EOPNOTSUPP ||
           error == EISDIR || error == EINVAL || error == ENOENT || error == EMLINK ||
           error == ENOSPC || error == EDQUOT;
}

void Pause(long* nanoseconds) {
    const struct timespec wait = {0, *nanoseconds};
    nanosleep(&wait, nullptr);
    *nanoseconds = *nanoseconds * 2 > 10 * 1000 * 1000 ? 10 * 1000 * 1000 : *nanoseconds * 2;
}

} // namespace

void WriterLock::NameOf(const LockFile& file, char* name) const {
    if (file.byName)
        memcpy(name + CompanionStem(name_, name), "~lock", 6);
    else
        CompanionName(".~lock.", ino_, name);
}

WriterLock::Got WriterLock::TakeLockFile(LockFile& file, const struct stat& info,
                                         long long deadline) {
    char name[platform::kNameCapacity];
    NameOf(file, name);
    const int lock = RetryInterrupted([&] {
        return openat(folder_, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    if (lock < 0 && errno == ENOENT) {
        const int error = MakeLockFile(folder_, name, info);
        if (error == 0)
            return Got::kAgain;
        if (RulesOutLockFiles(error))
            return Got::kNoLockFile;
        errno = error;
        platform::FailWithErrno();
        return Got::kFailed;
    }
    if (lock < 0) {
        if (errno == EACCES || errno == EPERM || errno == ELOOP || errno == ENXIO ||
            errno == EISDIR)
            return Got::kNoLockFile; // not a lock file this writer may use
        platform::FailWithErrno();
        return Got::kFailed;
    }
    struct stat lockInfo;
    struct stat folderInfo;
    if (fstat(lock, &lockInfo) != 0 || fstat(folder_, &folderInfo) != 0 ||
        !LockFileTrusted(lockInfo, info, folderInfo)) {
        close(lock);
        return Got::kNoLockFile;
    }
    if (!LockForWriting(lock, deadline)) {
        close(lock);
        return Got::kFailed;
    }
    // Its last holder may have removed it before we got it.
    struct stat named;
    if (fstat(lock, &lockInfo) != 0 || lockInfo.st_nlink == 0 ||
        fstatat(folder_, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_ino != lockInfo.st_ino || named.st_dev != lockInfo.st_dev) {
        Unlock(lock);
        close(lock);
        return Got::kAgain;
    }
    file.fd = lock;
    return Got::kLocked;
}

WriterLock::Got WriterLock::TakeLockFiles(const struct stat& info, long long deadline) {
    Got got = TakeLockFile(byName_, info, deadline);
    if (got == Got::kLocked && linked_) {
        got = TakeLockFile(byInode_, info, deadline);
        if (got == Got::kNoLockFile)
            got = TakeFileLock(info, deadline);
        if (got != Got::kLocked)
            ReleaseLockFile(byName_);
    }
    if (got != Got::kLocked)
        return got;
    // A writer that found no lock file may hold the file's own lock: it finishes first.
    for (long pause = 50 * 1000; !fileLocked_ && HeldForWriting(fd_); Pause(&pause)) {
        if (NowMilliseconds() >= deadline) {
            Release();
            SetLastError(ERROR_SHARING_VIOLATION);
            return Got::kFailed;
        }
    }
    return Got::kLocked;
}

bool WriterLock::LockFileAppeared(const LockFile& file, const struct stat& info) const {
    char name[platform::kNameCapacity];
    NameOf(file, name);
    const int lock = RetryInterrupted([&] {
        return openat(folder_, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
    struct stat lockInfo;
    struct stat folderInfo;
    const bool appeared = lock >= 0 && fstat(lock, &lockInfo) == 0 &&
                          fstat(folder_, &folderInfo) == 0 &&
                          LockFileTrusted(lockInfo, info, folderInfo);
    if (lock >= 0)
        close(lock);
    return appeared;
}

WriterLock::Got WriterLock::TakeFileLock(const struct stat& info, long long deadline) {
    if (!LockForWriting(fd_, deadline))
        return Got::kFailed;
    fileLocked_ = true;
    // A lock file that appeared meanwhile rules from now on.
    if ((byName_.fd < 0 && LockFileAppeared(byName_, info)) ||
        (linked_ && byInode_.fd < 0 && LockFileAppeared(byInode_, info))) {
        Unlock(fd_);
        fileLocked_ = false;
        return Got::kAgain;
    }
    return Got::kLocked;
}

bool WriterLock::Take(int folder, const char* name, int fd, const struct stat& info,
                      long long deadline) {
    folder_ = folder;
    name_ = name;
    fd_ = fd;
    ino_ = static_cast<uint64_t>(info.st_ino);
    linked_ = info.st_nlink > 1;
    for (;;) {
        Got got = TakeLockFiles(info, deadline);
        if (got == Got::kNoLockFile)
            got = TakeFileLock(info, deadline);
        if (got == Got::kLocked)
            return true;
        if (got == Got::kFailed)
            return false;
        if (NowMilliseconds() >= deadline) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
    }
}

void WriterLock::ReleaseLockFile(LockFile& file) {
    if (file.fd < 0)
        return;
    // Removed while held, so that no writer takes it after us without noticing.
    char name[platform::kNameCapacity];
    NameOf(file, name);
    struct stat held;
    struct stat named;
    if (fstat(file.fd, &held) == 0 && fstatat(folder_, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev)
        unlinkat(folder_, name, 0);
    Unlock(file.fd);
    close(file.fd);
    file.fd = -1;
}

void WriterLock::Release() {
    ReleaseLockFile(byInode_);
    ReleaseLockFile(byName_);
    if (fileLocked_) {
        Unlock(fd_);
        fileLocked_ = false;
    }
}

} // namespace profile
