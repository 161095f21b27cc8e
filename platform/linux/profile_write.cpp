// WritePrivateProfileStringA on Linux: the write rule (checked_write.cpp), then the library's
// writer, WriteKeptProfileValue: a lossless edit of the file (profile_edit.h) under the writers'
// lock, put in place without changing who may read or write the file
// (rewrite_file.h).
//
// The file is reached through its folder's descriptor (folder_walk.h) and opened without
// following a link, so that a link swapped in between cannot steer the write. Writers take the
// lock of the file they opened (writer_lock.h), for a bounded time, and then check that its
// name still names it: a writer that waited while another replaced the file starts again on
// the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/fd_file.h"
#include "platform/linux/folder_walk.h"
#include "platform/platform.h"
#include "platform/linux/system_call.h"
#include "platform/linux/file_lock.h"
#include "platform/linux/writer_lock.h"
#include "platform/linux/journal_file.h"
#include "platform/ini/profile_edit.h"
#include "platform/linux/rewrite_file.h"

namespace {

using namespace profile;
using platform::FileInFolder;
using platform::RetryInterrupted;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The platform's read-only attribute stops everyone, so a file without any write permission
// bit is not written, even by the superuser.
bool ReadOnly(const struct stat& info) {
    return (info.st_mode & 0222) == 0;
}

int OpenFile(const FileInFolder& file, int access) {
    return RetryInterrupted([&] {
        return openat(file.folder, file.name,
                      access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    });
}

// A file the caller may not open for writing: a write that changes nothing succeeds, as on
// the platform, any other is refused.
BOOL WriteUnwritable(const FileInFolder& file, LPCSTR section, LPCSTR key, LPCSTR value) {
    const int fd = OpenFile(file, O_RDONLY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            close(fd);
        return Fail(ERROR_ACCESS_DENIED);
    }
    Splice splices[kMaxSplices];
    FdFile old(fd);
    SequentialSource source(old);
    const int count =
        PlanEdit(&source, static_cast<uint64_t>(info.st_size), section, key, value, splices);
    close(fd);
    return count == 0 ? TRUE : Fail(ERROR_ACCESS_DENIED);
}

enum class Step { kDone, kFailed, kAgain };

// The edit of the file open as fd, under its lock.
Step EditLocked(const FileInFolder& file, int fd, long long deadline, LPCSTR section, LPCSTR key,
                LPCSTR value) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        platform::FailWithErrno();
        return Step::kFailed;
    }
    WriterLock lock;
    if (!lock.Take(file.folder, file.name, fd, info, deadline))
        return Step::kFailed;
    struct stat named;
    Step step = Step::kFailed;
    if (fstat(fd, &info) != 0)
        platform::FailWithErrno();
    else if (!S_ISREG(info.st_mode))
        SetLastError(ERROR_ACCESS_DENIED); // swapped for something else since it was looked at
    else if (fstatat(file.folder, file.name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
             named.st_dev != info.st_dev || named.st_ino != info.st_ino)
        step = Step::kAgain; // replaced while we waited
    else if (!RecoverJournal(file.folder, fd, info) || fstat(fd, &info) != 0)
        step = Step::kFailed;
    else {
        Splice splices[kMaxSplices];
        FdFile old(fd);
        SequentialSource source(old);
        const int count =
            PlanEdit(&source, static_cast<uint64_t>(info.st_size), section, key, value, splices);
        if (count == 0)
            step = Step::kDone;
        else if (ReadOnly(info))
            SetLastError(ERROR_ACCESS_DENIED);
        else if (PutEdited(file.folder, file.name, fd, info, splices, count))
            step = Step::kDone;
    }
    lock.Release();
    return step;
}

// A file that does not exist yet.
Step WriteNew(const FileInFolder& file, LPCSTR section, LPCSTR key, LPCSTR value) {
    Splice splices[kMaxSplices];
    const int count = PlanEdit(nullptr, 0, section, key, value, splices);
    if (count == 0)
        return Step::kDone;
    const int put = PutNew(file.folder, file.name, splices, count);
    return put > 0 ? Step::kDone : put == 0 ? Step::kAgain : Step::kFailed;
}

Step WriteOnce(FileInFolder* file, long long deadline, LPCSTR section, LPCSTR key, LPCSTR value) {
    if (file->name[0] == '\0') {
        SetLastError(ERROR_ACCESS_DENIED); // the path names a folder
        return Step::kFailed;
    }
    // Only a regular file is opened, so that opening has no effect of its own.
    struct stat info;
    if (fstatat(file->folder, file->name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            platform::FailWithErrno();
            return Step::kFailed;
        }
        if (file->throughLink) {
            SetLastError(ERROR_FILE_NOT_FOUND); // no file is created through a link
            return Step::kFailed;
        }
        return WriteNew(*file, section, key, value);
    }
    if (S_ISLNK(info.st_mode))
        return platform::FollowLink(file) ? Step::kAgain : Step::kFailed;
    if (!S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return Step::kFailed;
    }
    const int fd = OpenFile(*file, O_RDWR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return Step::kAgain; // removed or replaced since
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return WriteUnwritable(*file, section, key, value) ? Step::kDone : Step::kFailed;
        platform::FailWithErrno();
        return Step::kFailed;
    }
    const Step step = EditLocked(*file, fd, deadline, section, key, value);
    close(fd);
    return step;
}

} // namespace

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path) {
    return WriteProfileValue(section, key, value, path);
}

BOOL WriteKeptProfileValue(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path) {
    FileInFolder file;
    if (!platform::OpenFolderOf(path, &file))
        return FALSE;
    // A writer that waited while another replaced the file starts again on the new one, as
    // long as the wait allows.
    const long long deadline = NowMilliseconds() + kLockWaitMilliseconds;
    Step step = Step::kAgain;
    while (step == Step::kAgain && NowMilliseconds() < deadline)
        step = WriteOnce(&file, deadline, section, key, value);
    if (step == Step::kAgain)
        SetLastError(ERROR_SHARING_VIOLATION);
    if (file.folder >= 0)
        close(file.folder);
    return step == Step::kDone ? TRUE : FALSE;
}
