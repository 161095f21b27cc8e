// The copy goes through one fixed buffer. A temporary file is named ".NAME.RANDOM.~tmp": the
// leading '.' keeps it out of every listing of device files, and the random part, created
// exclusively, means that no other user can block the name in advance.
#include "platform/linux/rewrite_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include "platform/linux/fd_file.h"
#include "platform/linux/folder_walk.h"
#include "platform/linux/journal_file.h"
#include "platform/linux/system_call.h"

namespace profile {

namespace {

using platform::RetryInterrupted;

constexpr size_t kRandomLength = 8;
constexpr char kSuffix[] = ".~tmp";
constexpr size_t kSuffixLength = sizeof kSuffix - 1;
// The writer's own part: 'u' and its user number (at most 10 digits); a random part is shorter.
constexpr size_t kPartLength = 11;
// The longest name that a temporary name holds whole within NAME_MAX; a longer one is cut and
// a hash of all of it added, so that every name has temporary names of its own.
constexpr size_t kWholeNameLimit = 255 - 2 - kPartLength - kSuffixLength;
constexpr size_t kHashLength = 16;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// The errno of a failed copy: the first file's, else the second's; a file cut short under the
// copy is an I/O error.
int ErrorOf(const FdFile& first, const FdFile& second) {
    return first.error != 0 ? first.error : second.error != 0 ? second.error : EIO;
}

void RandomPart(char* out) {
    unsigned char bytes[kRandomLength];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet (early boot): the clock and the process still make a name that no
        // one else can know before the call.
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 32) ^
                     reinterpret_cast<uintptr_t>(out);
        for (unsigned char& b : bytes) {
            x = x * 6364136223846793005u + 1442695040888963407u;
            b = static_cast<unsigned char>(x >> 56);
        }
    }
    for (size_t i = 0; i < kRandomLength; ++i)
        out[i] = kRandomAlphabet[bytes[i] % (sizeof kRandomAlphabet - 1)];
}

} // namespace

size_t CompanionStem(const char* name, char* temp) {
    size_t length = strlen(name);
    temp[0] = '.';
    if (length <= kWholeNameLimit) {
        memcpy(temp + 1, name, length);
    } else {
        uint64_t hash = 14695981039346656037u;
        for (size_t i = 0; i < length; ++i)
            hash = (hash ^ static_cast<unsigned char>(name[i])) * 1099511628211u;
        length = kWholeNameLimit - kHashLength;
        memcpy(temp + 1, name, length);
        for (size_t i = 0; i < kHashLength; ++i)
            temp[1 + length++] = "0123456789abcdef"[(hash >> (60 - 4 * i)) & 15];
    }
    temp[1 + length] = '.';
    return length + 2;
}

namespace {

int CreateExclusively(int folder, const char* temp, mode_t mode) {
    return RetryInterrupted([&] {
        return openat(folder, temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    });
}

// Creates a temporary file for name in folder, exclusively under a new random name kept in
// temp (kNameCapacity bytes), with mode (umask applied); -1 with errno set on failure.
int CreateRandomTemporary(int folder, const char* name, char* temp, mode_t mode) {
    const size_t stem = CompanionStem(name, temp);
    memcpy(temp + stem + kRandomLength, kSuffix, kSuffixLength + 1);
    for (int attempt = 0; attempt < 16; ++attempt) {
        RandomPart(temp + stem);
        const int fd = CreateExclusively(folder, temp, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Whether entry is a random temporary name of name.
bool IsTemporaryOf(const char* entry, const char* name) {
    char stem[platform::kNameCapacity];
    const size_t length = CompanionStem(name, stem);
    if (strlen(entry) != length + kRandomLength + kSuffixLength || memcmp(entry, stem, length) != 0)
        return false;
    for (size_t i = 0; i < kRandomLength; ++i)
        if (strchr(kRandomAlphabet, entry[length + i]) == nullptr)
            return false;
    return memcmp(entry + length + kRandomLength, kSuffix, kSuffixLength) == 0;
}

// A descriptor of folder (an O_PATH one) that can be read; -1 when the folder may not be read.
int OpenFolderForReading(int folder) {
    return RetryInterrupted(
        [&] { return openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

// Gives the new file fd the old file's owner, group, extended attributes and mode, and takes
// from it what it got from its folder that the old file lacks (a default ACL's access ACL).
// False when any of it cannot be done, or an attribute is too large for the buffer here.
__attribute__((noinline)) bool CarryAttributes(int oldFd, const struct stat& old, int fd) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    char names[1024];
    char value[1024];
    ssize_t length = flistxattr(oldFd, names, sizeof names);
    if (length < 0 && errno != ENOTSUP)
        return false;
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(strlen(names + at)) + 1) {
        const ssize_t size = fgetxattr(oldFd, names + at, value, sizeof value);
        if (size < 0 || fsetxattr(fd, names + at, value, static_cast<size_t>(size), 0) != 0)
            return false;
    }
    length = flistxattr(fd, names, sizeof names);
    if (length < 0 && errno != ENOTSUP)
        return false;
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(strlen(names + at)) + 1)
        if (fgetxattr(oldFd, names + at, nullptr, 0) < 0 &&
            (errno != ENODATA || fremovexattr(fd, names + at) != 0))
            return false;
    // Last: a changed owner clears set-id bits, and an ACL sets the group bits from its mask,
    // which the old mode holds.
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// Removes the random temporary files of name that a killed writer of the caller's user left
// behind, by reading the whole folder: only where the writer's own name was taken from it.
// Apart from the writer's frame, as its buffer is large.
__attribute__((noinline)) void RemoveStaleTemporaries(int folder, const char* name) {
    const int fd = OpenFolderForReading(folder);
    if (fd < 0)
        return;
    alignas(8) char buffer[2048];
    ssize_t n;
    while ((n = RetryInterrupted([&] { return getdents64(fd, buffer, sizeof buffer); })) > 0) {
        for (ssize_t at = 0; at < n;) {
            const struct dirent64* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += entry->d_reclen;
            struct stat info;
            if (IsTemporaryOf(entry->d_name, name) &&
                fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode) && info.st_uid == geteuid())
                unlinkat(fd, entry->d_name, 0);
        }
    }
    close(fd);
}

// Creates the writer's temporary file for name, which the writers' lock keeps to one writer
// at a time: ".STEM.uUID.~tmp", so that one a killed writer left is found and replaced without
// reading the folder. Where that name is someone else's (or not a file), a random name, and the
// folder is searched for the random ones of killed writers.
int CreateOwnTemporary(int folder, const char* name, char* temp) {
    const size_t stem = CompanionStem(name, temp);
    snprintf(temp + stem, platform::kNameCapacity - stem, "u%u%s", static_cast<unsigned>(geteuid()),
             kSuffix);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = CreateExclusively(folder, temp, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        struct stat info;
        if (fstatat(folder, temp, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != geteuid() || unlinkat(folder, temp, 0) != 0)
            break;
    }
    RemoveStaleTemporaries(folder, name);
    return CreateRandomTemporary(folder, name, temp, 0600);
}

enum class Outcome { kDone, kFailed, kInPlace };

Outcome ReplaceByRename(int folder, const char* name, int oldFd, const struct stat& old,
                        const Splice* splices, int count) {
    char temp[platform::kNameCapacity];
    const int fd = CreateOwnTemporary(folder, name, temp);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return Outcome::kInPlace; // a folder we may not write
        platform::FailWithErrno();
        return Outcome::kFailed;
    }
    if (!CarryAttributes(oldFd, old, fd)) {
        close(fd);
        unlinkat(folder, temp, 0);
        return Outcome::kInPlace;
    }
    FdFile oldFile(oldFd);
    FdFile newFile(fd);
    SpliceWriter writer(&oldFile, newFile, 0, 0);
    int error = WriteEdited(splices, count, true, writer) ? 0 : ErrorOf(newFile, oldFile);
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && renameat(folder, temp, folder, name) != 0)
        error = errno;
    if (error != 0) {
        unlinkat(folder, temp, 0);
        if (error == EPERM || error == EACCES)
            return Outcome::kInPlace; // a sticky folder keeps others' files from being replaced
        SetLastError(platform::WindowsError(error));
        return Outcome::kFailed;
    }
    FlushFolder(folder);
    return Outcome::kDone;
}

// Where no journal can be made: the file is rewritten in place through one chunk
// (RewriteSplicesInPlace), whatever its size. A file that grows gets its room first, so that a
// full disk refuses the write before any byte of the file changes. A kill while the bytes move
// leaves the file partly new after the first changed line.
bool RewriteInPlace(int oldFd, uint64_t oldSize, const Splice* splices, int count) {
    const uint64_t newSize = EditedSize(splices, count, oldSize);
    if (newSize > oldSize &&
        fallocate(oldFd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(oldSize),
                  static_cast<off_t>(newSize - oldSize)) != 0 &&
        errno != EOPNOTSUPP) // where room cannot be reserved, the write still goes on
        return platform::FailWithErrno();
    FdFile file(oldFd);
    if (RewriteSplicesInPlace(splices, count, oldSize, file, file))
        return true;
    SetLastError(platform::WindowsError(file.error != 0 ? file.error : EIO));
    return false;
}

// Whether the kernel lets a user link only files they own or may read and write
// (fs.protected_hardlinks): only then can a second link not have been planted to steer a
// writer with more rights into another user's file.
bool HardLinksProtected() {
    const int fd = RetryInterrupted(
        [] { return open("/proc/sys/fs/protected_hardlinks", O_RDONLY | O_CLOEXEC); });
    if (fd < 0)
        return false;
    char value = '0';
    const bool read1 = RetryInterrupted([&] { return read(fd, &value, 1); }) == 1;
    close(fd);
    return read1 && value == '1';
}

} // namespace

bool PutEdited(int folder, const char* name, int oldFd, const struct stat& old,
               const Splice* splices, int count) {
    if (old.st_nlink == 1 || !HardLinksProtected()) {
        const Outcome outcome = ReplaceByRename(folder, name, oldFd, old, splices, count);
        if (outcome != Outcome::kInPlace)
            return outcome == Outcome::kDone;
    }
    const Journaled journaled = RewriteThroughJournal(folder, oldFd, old, splices, count);
    if (journaled != Journaled::kNoJournal)
        return journaled == Journaled::kDone;
    return RewriteInPlace(oldFd, static_cast<uint64_t>(old.st_size), splices, count);
}

// A new file's bytes, written and flushed; errno of the failure, 0 when done.
int WriteNew(int fd, const Splice* splices, int count) {
    FdFile newFile(fd);
    SpliceWriter writer(nullptr, newFile, 0, 0);
    if (!WriteEdited(splices, count, false, writer))
        return ErrorOf(newFile, newFile);
    return fsync(fd) == 0 ? 0 : errno;
}

// The new file without a name until it is whole, then linked as name unless name exists by
// then: a killed writer leaves nothing behind. -1 where the file system or a missing /proc
// rules it out (the caller then names a temporary file), else the errno of the outcome.
int PutUnnamed(int folder, const char* name, const Splice* splices, int count) {
    const int fd =
        RetryInterrupted([&] { return openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666); });
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : errno;
    int error = WriteNew(fd, splices, count);
    if (error == 0) {
        char self[32];
        snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        if (linkat(AT_FDCWD, self, folder, name, AT_SYMLINK_FOLLOW) != 0)
            error = errno == ENOENT && access("/proc/self/fd", F_OK) != 0 ? -1 : errno;
    }
    close(fd);
    return error;
}

int PutNew(int folder, const char* name, const Splice* splices, int count) {
    int error = PutUnnamed(folder, name, splices, count);
    if (error < 0) {
        char temp[platform::kNameCapacity];
        const int fd = CreateRandomTemporary(folder, name, temp, 0666);
        if (fd < 0) {
            platform::FailWithErrno();
            return -1;
        }
        error = WriteNew(fd, splices, count);
        if (close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0 && renameat2(folder, temp, folder, name, RENAME_NOREPLACE) != 0) {
            error = errno;
            // Where the file system cannot refuse to replace on rename, a link can.
            if ((error == EINVAL || error == ENOSYS) && linkat(folder, temp, folder, name, 0) == 0)
                error = 0;
        }
        unlinkat(folder, temp, 0);
    }
    // Another writer made the file meanwhile, and one who edits it may have taken our
    // temporary file for a killed writer's: either way the write goes to that file now.
    if (error == EEXIST || error == ENOENT)
        return 0;
    if (error != 0) {
        SetLastError(platform::WindowsError(error));
        return -1;
    }
    FlushFolder(folder);
    return 1;
}

} // namespace profile
