#include "platform/linux/journal_file.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "platform/linux/fd_file.h"
#include "platform/linux/file_lock.h"
#include "platform/linux/system_call.h"

namespace profile {

namespace {

using platform::RetryInterrupted;

void SleepMilliseconds(long long milliseconds) {
    struct timespec wait = {static_cast<time_t>(milliseconds / 1000),
                            static_cast<long>(milliseconds % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

int OpenJournal(int folder, const char* name, int access) {
    return RetryInterrupted([&] {
        return openat(folder, name, access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
}

// An empty journal is none: what a writer that may not remove another user's journal leaves.
void Dispose(int folder, const char* name) {
    if (unlinkat(folder, name, 0) == 0 || errno == ENOENT)
        return;
    const int fd = OpenJournal(folder, name, O_WRONLY);
    if (fd >= 0) {
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            RetryInterrupted([&] { return ftruncate(fd, 0); });
        close(fd);
    }
}

} // namespace

void CompanionName(const char* prefix, uint64_t ino, char* name) {
    static const char kHex[] = "0123456789abcdef";
    size_t at = 0;
    for (; prefix[at] != '\0'; ++at)
        name[at] = prefix[at];
    for (int shift = 60; shift >= 0; shift -= 4)
        name[at++] = kHex[(ino >> shift) & 15];
    name[at] = '\0';
}

void JournalName(uint64_t ino, char* name) {
    CompanionName(".~journal.", ino, name);
}

FileIdentity IdentityOf(const struct stat& file) {
    return FileIdentity{static_cast<uint64_t>(file.st_dev), static_cast<uint64_t>(file.st_ino)};
}

bool JournalTrusted(const struct stat& journal, const struct stat& file,
                    const struct stat& folder) {
    if (!S_ISREG(journal.st_mode) || journal.st_nlink != 1)
        return false;
    const bool groupWrites = (file.st_mode & S_IWGRP) != 0;
    const bool sameGroup = journal.st_gid == file.st_gid;
    // No one changes it who could not write the file.
    if ((journal.st_mode & S_IWOTH) != 0 && (file.st_mode & S_IWOTH) == 0)
        return false;
    if ((journal.st_mode & S_IWGRP) != 0 && !(groupWrites && sameGroup) &&
        (file.st_mode & S_IWOTH) == 0)
        return false;
    // Its owner could write or replace the file: the file's owner, the superuser, the owner
    // of a sticky folder, anyone who may create files in a folder that is not sticky (and so
    // may rename over the file), a member of a group that may write it (only a member can
    // give the journal that group), anyone where everyone may write it.
    return journal.st_uid == 0 || journal.st_uid == file.st_uid ||
           journal.st_uid == folder.st_uid || (folder.st_mode & S_ISVTX) == 0 ||
           (file.st_mode & S_IWOTH) != 0 || (groupWrites && sameGroup);
}

bool UsableJournal(int journalFd, const struct stat& file, const struct stat& folder,
                   JournalHeader* header) {
    struct stat info;
    if (fstat(journalFd, &info) != 0 || !JournalTrusted(info, file, folder))
        return false;
    FdFile journal(journalFd);
    return ReadJournal(journal, static_cast<uint64_t>(info.st_size), IdentityOf(file), header);
}

bool RecoverJournal(int folder, int fd, const struct stat& info) {
    char name[32];
    JournalName(static_cast<uint64_t>(info.st_ino), name);
    const int journalFd = OpenJournal(folder, name, O_RDONLY);
    struct stat folderInfo;
    if (journalFd < 0) {
        // A journal that counts but that this writer may not read holds a rewrite it cannot
        // complete: writing over the file now would leave it to be rolled forward later over
        // this write. Its writer's user, or the superuser, completes it.
        struct stat journalInfo;
        if (errno != ENOENT && fstatat(folder, name, &journalInfo, AT_SYMLINK_NOFOLLOW) == 0 &&
            journalInfo.st_size > 0 && fstat(folder, &folderInfo) == 0 &&
            JournalTrusted(journalInfo, info, folderInfo)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        return true;
    }
    JournalHeader header;
    bool ok = true;
    if (fstat(folder, &folderInfo) == 0 && UsableJournal(journalFd, info, folderInfo, &header)) {
        // Its writer may have made it whole a moment ago: readers get their grace from now.
        SleepMilliseconds(kJournalGraceMilliseconds);
        FdFile journal(journalFd);
        FdFile file(fd);
        ok = ApplyJournal(journal, header, file);
        if (!ok)
            SetLastError(platform::WindowsError(file.error != 0 ? file.error : EIO));
    }
    close(journalFd);
    if (ok)
        Dispose(folder, name);
    return ok;
}

Journaled RewriteThroughJournal(int folder, int fd, const struct stat& info, const Splice* splices,
                                int count) {
    char name[32];
    JournalName(static_cast<uint64_t>(info.st_ino), name);
    const int journalFd = RetryInterrupted([&] {
        return openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
    if (journalFd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS || errno == EEXIST)
            return Journaled::kNoJournal;
        platform::FailWithErrno();
        return Journaled::kFailed;
    }
    // Readable by whoever may read the file, writable by whoever may write it; a group it
    // cannot be given gets no access.
    if (info.st_gid != getegid())
        fchown(journalFd, static_cast<uid_t>(-1), info.st_gid);
    struct stat journalInfo;
    struct stat folderInfo;
    mode_t mode = (info.st_mode & 0666) | 0600;
    if (fstat(journalFd, &journalInfo) == 0 && journalInfo.st_gid != info.st_gid)
        mode &= ~static_cast<mode_t>(0060);
    if (fchmod(journalFd, mode) != 0 || fstat(journalFd, &journalInfo) != 0 ||
        fstat(folder, &folderInfo) != 0 || !JournalTrusted(journalInfo, info, folderInfo)) {
        close(journalFd);
        unlinkat(folder, name, 0);
        return Journaled::kNoJournal;
    }
    FdFile old(fd);
    FdFile journal(journalFd);
    JournalHeader header;
    int error = 0;
    if (!WriteJournal(splices, count, old, IdentityOf(info), journal, &header))
        error = journal.error != 0 ? journal.error : old.error != 0 ? old.error : EIO;
    const uint64_t oldSize = static_cast<uint64_t>(info.st_size);
    const uint64_t newSize = header.from + header.length;
    // A file that grows gets its room before any byte of it changes, so that a full disk
    // refuses the write rather than leaving it to a later roll forward.
    if (error == 0 && newSize > oldSize &&
        fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(oldSize),
                  static_cast<off_t>(newSize - oldSize)) != 0 &&
        errno != EOPNOTSUPP)
        error = errno;
    if (error != 0) {
        close(journalFd);
        unlinkat(folder, name, 0);
        SetLastError(platform::WindowsError(error));
        return Journaled::kFailed;
    }
    FlushFolder(folder);
    SleepMilliseconds(kJournalGraceMilliseconds);
    FdFile file(fd);
    const bool applied = ApplyJournal(journal, header, file);
    close(journalFd);
    // A journal that could not be rolled forward stays: the value is stored in it, readers
    // read through it, and the next writer rolls it forward.
    if (applied)
        unlinkat(folder, name, 0);
    return Journaled::kDone;
}

} // namespace profile
