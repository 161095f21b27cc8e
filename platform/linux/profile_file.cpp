// Opening and reading profile files.
#include "platform/linux/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "device_info/device_info.h"
#include "platform/linux/fd_file.h"
#include "platform/linux/folder_walk.h"
#include "platform/linux/journal_file.h"
#include "platform/linux/system_call.h"

namespace profile {

namespace {

using platform::RetryInterrupted;

constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

long long NowMicroseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Opens the file at path; with *folder its folder (O_PATH) where links were followed to it, -1
// where the path held none. Apart from the reader's frame, so that the path's buffers and the
// chunk never share a stack.
__attribute__((noinline)) int OpenFile(const char* path, int* folder) {
    *folder = -1;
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
    if (fd >= 0)
        *folder = file.folder;
    else
        close(file.folder);
    return fd;
}

// Opens the whole journal of the file (status info) beside it; -1 when there is none, which is
// the usual case and costs one failed look-up of its name.
__attribute__((noinline)) int OpenJournal(const char* path, int folder, const struct stat& info,
                                          JournalHeader* header) {
    char name[32];
    JournalName(static_cast<uint64_t>(info.st_ino), name);
    int fd = -1;
    if (folder >= 0)
        fd = RetryInterrupted([&] { return openat(folder, name, kFlags); });
    else if (platform::ExistsBeside(path, name))
        fd = platform::OpenBesideWithoutLinks(path, name, kFlags);
    if (fd < 0)
        return -1;
    const int folderFd =
        folder >= 0 ? folder
                    : platform::OpenBesideWithoutLinks(path, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat folderInfo;
    const bool usable = folderFd >= 0 && fstat(folderFd, &folderInfo) == 0 &&
                        UsableJournal(fd, info, folderInfo, header);
    if (folderFd >= 0 && folderFd != folder)
        close(folderFd);
    if (usable)
        return fd;
    close(fd);
    return -1;
}

} // namespace

ReadableProfile::ReadableProfile(const char* path) : start_(NowMicroseconds()) {
    int folder;
    fd_ = OpenFile(path, &folder);
    struct stat info;
    if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        SetLastError(ERROR_ACCESS_DENIED);
        close(fd_);
        fd_ = -1;
    }
    // A file beyond the bound is no device file, and is not read.
    if (fd_ >= 0 && static_cast<uint64_t>(info.st_size) > ORVANE_DEVICE_FILE_MAX_BYTES) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) {
        size_ = static_cast<uint64_t>(info.st_size);
        journal_ = OpenJournal(path, folder, info, &header_);
        if (journal_ >= 0)
            size_ = header_.from + header_.length;
    }
    if (folder >= 0)
        close(folder);
}

ReadableProfile::~ReadableProfile() {
    if (journal_ >= 0)
        close(journal_);
    if (fd_ >= 0)
        close(fd_);
}

size_t ReadableProfile::ReadAt(uint64_t offset, unsigned char* buffer, size_t size) {
    FdFile file(fd_);
    if (journal_ < 0)
        return file.ReadAt(offset, buffer, size);
    FdFile journal(journal_);
    return JournaledFile(file, journal, header_).ReadAt(offset, buffer, size);
}

bool ReadableProfile::Settled() const {
    return NowMicroseconds() - start_ < kJournalGraceMilliseconds * 1000LL;
}

} // namespace profile

bool ProfileFileTooLarge(LPCSTR path, uint32_t headroom) {
    const DWORD error = GetLastError();
    bool tooLarge;
    {
        const profile::ReadableProfile file(path);
        tooLarge = file.Ok() ? file.Size() + headroom > ORVANE_DEVICE_FILE_MAX_BYTES
                             : GetLastError() == ERROR_FILE_TOO_LARGE;
    }
    SetLastError(error);
    return tooLarge;
}
