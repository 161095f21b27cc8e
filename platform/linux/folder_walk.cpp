// The walk keeps the path still to go at the end of one buffer: a link's target is read into
// the free space in front of it and moved next to it, so that target and rest form the new
// path to go, as the kernel resolves links, and no second buffer is needed.
#include "platform/linux/folder_walk.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/linux/native_path.h"
#include "platform/linux/system_call.h"

namespace platform {

namespace {

bool Fail(DWORD error, FileInFolder* file) {
    if (file->folder >= 0)
        close(file->folder);
    file->folder = -1;
    SetLastError(error);
    return false;
}

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

int OpenStart(bool absolute) {
    return RetryInterrupted(
        [&] { return open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC); });
}

// Whether the link (its own status) held by folder may be followed: it is the caller's or
// belongs to the folder's owner.
bool MayFollow(int folder, const struct stat& link) {
    if (link.st_uid == geteuid())
        return true;
    struct stat info;
    return fstat(folder, &info) == 0 && info.st_uid == link.st_uid;
}

// Puts the target of the link open as linkFd in front of *rest, which text[0, *rest) may take,
// and starts again at the root for an absolute target.
bool PushTarget(int linkFd, char* text, char** rest, FileInFolder* file) {
    if (--file->linksLeft < 0)
        return Fail(ERROR_PATH_NOT_FOUND, file);
    const size_t room = static_cast<size_t>(*rest - text);
    const ssize_t n = readlinkat(linkFd, "", text, room);
    if (n < 0)
        return Fail(WindowsError(errno), file);
    if (n == 0)
        return Fail(ERROR_FILE_NOT_FOUND, file);
    if (static_cast<size_t>(n) == room)
        return Fail(ERROR_FILENAME_EXCED_RANGE, file);
    memmove(*rest - n, text, static_cast<size_t>(n));
    *rest -= n;
    if (**rest == '/') {
        close(file->folder);
        file->folder = OpenStart(true);
        if (file->folder < 0)
            return Fail(WindowsError(errno), file);
    }
    return true;
}

// Steps from file->folder into the folder or link name (file->name).
bool Step(char* text, char** rest, FileInFolder* file) {
    const int fd = RetryInterrupted(
        [&] { return openat(file->folder, file->name, O_PATH | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0)
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : WindowsError(errno), file);
    struct stat info;
    if (fstat(fd, &info) != 0 || !(S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode))) {
        close(fd);
        return Fail(ERROR_PATH_NOT_FOUND, file);
    }
    if (S_ISDIR(info.st_mode)) {
        close(file->folder);
        file->folder = fd;
        return true;
    }
    if (!MayFollow(file->folder, info)) {
        close(fd);
        return Fail(ERROR_ACCESS_DENIED, file);
    }
    const bool pushed = PushTarget(fd, text, rest, file);
    close(fd);
    return pushed;
}

// Walks the path still to go, rest (ending at the end of text), from file->folder: every part
// but the last, which becomes file->name.
bool Walk(char* text, char* rest, FileInFolder* file) {
    for (;;) {
        while (*rest == '/')
            ++rest;
        const char* part = rest;
        while (*rest != '\0' && *rest != '/')
            ++rest;
        const size_t length = static_cast<size_t>(rest - part);
        if (length >= static_cast<size_t>(kNameCapacity))
            return Fail(ERROR_FILENAME_EXCED_RANGE, file);
        memcpy(file->name, part, length);
        file->name[length] = '\0';
        const bool last = *rest == '\0';
        if (last && !IsDotName(file->name))
            return true;
        if (!(file->name[0] == '.' && file->name[1] == '\0') && !Step(text, &rest, file))
            return false;
        if (last) {
            file->name[0] = '\0';
            return true;
        }
    }
}

// Opens text in one call that refuses every link; -1 where that fails for any reason.
int OpenNativeWithoutLinks(const char* text, int flags) {
    struct open_how how;
    memset(&how, 0, sizeof how);
    how.flags = static_cast<__u64>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS;
    return static_cast<int>(
        RetryInterrupted([&] { return syscall(SYS_openat2, AT_FDCWD, text, &how, sizeof how); }));
}

// The folder part of text (cut at its last separator, at slash) opened without links.
int OpenFolderWithoutLinks(char* text, size_t slash) {
    const char kept = text[slash == 0 ? 1 : slash];
    text[slash == 0 ? 1 : slash] = '\0';
    const int fd = OpenNativeWithoutLinks(text, O_PATH | O_DIRECTORY);
    text[slash == 0 ? 1 : slash] = kept;
    return fd;
}

} // namespace

__attribute__((noinline)) bool OpenFolderOf(const char* path, FileInFolder* file) {
    char text[kNativePathCapacity];
    if (!ToNativePath(path, text))
        return false;
    const size_t length = strlen(text);
    const char* slash = strrchr(text, '/');
    const char* last = slash != nullptr ? slash + 1 : text;
    const size_t lastLength = length - static_cast<size_t>(last - text);

    // Most paths hold no link: one call opens their folder.
    if (lastLength < static_cast<size_t>(kNameCapacity)) {
        memcpy(file->name, last, lastLength + 1);
        if (!IsDotName(file->name)) {
            file->folder = slash == nullptr
                               ? OpenStart(false)
                               : OpenFolderWithoutLinks(text, static_cast<size_t>(slash - text));
            if (file->folder >= 0)
                return true;
        }
    }
    char* rest = text + sizeof text - 1 - length;
    memmove(rest, text, length + 1);
    file->folder = OpenStart(*rest == '/');
    if (file->folder < 0)
        return Fail(WindowsError(errno), file);
    return Walk(text, rest, file);
}

namespace {

// Puts the path of the file name in the folder of path into text (kNativePathCapacity bytes).
bool BesidePath(const char* path, const char* name, char* text) {
    if (!ToNativePath(path, text))
        return false;
    char* slash = strrchr(text, '/');
    char* at = slash != nullptr ? slash + 1 : text;
    const size_t length = strlen(name);
    if (static_cast<size_t>(at - text) + length >= kNativePathCapacity)
        return false;
    memcpy(at, name, length + 1);
    return true;
}

} // namespace

__attribute__((noinline)) bool ExistsBeside(const char* path, const char* name) {
    char text[kNativePathCapacity];
    const DWORD error = GetLastError();
    struct stat info;
    const bool exists =
        BesidePath(path, name, text) && fstatat(AT_FDCWD, text, &info, AT_SYMLINK_NOFOLLOW) == 0;
    SetLastError(error);
    return exists;
}

__attribute__((noinline)) int OpenBesideWithoutLinks(const char* path, const char* name,
                                                     int flags) {
    char text[kNativePathCapacity];
    const DWORD error = GetLastError();
    const int fd = BesidePath(path, name, text) ? OpenNativeWithoutLinks(text, flags) : -1;
    SetLastError(error);
    return fd;
}

__attribute__((noinline)) int OpenWithoutLinks(const char* path, int flags) {
    char text[kNativePathCapacity];
    const DWORD error = GetLastError();
    const int fd = ToNativePath(path, text) ? OpenNativeWithoutLinks(text, flags) : -1;
    SetLastError(error); // a failure here is not yet the caller's
    return fd;
}

__attribute__((noinline)) bool FollowLink(FileInFolder* file) {
    char text[kNativePathCapacity];
    const int fd = RetryInterrupted(
        [&] { return openat(file->folder, file->name, O_PATH | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0)
        return Fail(WindowsError(errno), file);
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISLNK(info.st_mode) || !MayFollow(file->folder, info)) {
        close(fd);
        return Fail(ERROR_ACCESS_DENIED, file);
    }
    char* rest = text + sizeof text - 1;
    *rest = '\0';
    const bool pushed = PushTarget(fd, text, &rest, file);
    close(fd);
    file->throughLink = true;
    return pushed && Walk(text, rest, file);
}

} // namespace platform
