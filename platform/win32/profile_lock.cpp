#include "platform/win32/profile_lock.h"

#include <string.h>

#include "platform/win32/temporary_file.h"

namespace win32 {

namespace {

constexpr DWORD kLockAccess = GENERIC_READ | FILE_WRITE_DATA | READ_CONTROL;

// The system's name of the open file, without the "\\?\" that the Unicode functions need (all
// our paths fit MAX_PATH), or fallback where it has none that fits.
void CanonicalPath(HANDLE file, const char* fallback, char* out) {
    char path[MAX_PATH];
    const DWORD length =
        GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    const char* from = path;
    size_t size = length;
    if (length == 0 || length >= sizeof path) {
        from = fallback;
        size = strlen(fallback);
    } else if (strncmp(path, "\\\\?\\UNC\\", 8) == 0) {
        from = path + 6; // "\\server\share\..."
        path[6] = '\\';
        size = length - 6;
    } else if (strncmp(path, "\\\\?\\", 4) == 0 && path[5] == ':') {
        from = path + 4;
        size = length - 4;
    }
    memcpy(out, from, size);
    out[size] = '\0';
}

// Whether the path still names the open file of the given information (volume serial number
// and file index): it can have been renamed away, or replaced on a system that renames over
// open files.
bool NamesFile(const char* path, const BY_HANDLE_FILE_INFORMATION& b) {
    const HANDLE now = CreateFileA(path, FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (now == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION a;
    const bool same = GetFileInformationByHandle(now, &a) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(now);
    return same;
}

} // namespace

bool FullPath(const char* path, char* fullPath) {
    char full[MAX_PATH];
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0) {
        // The empty path names no file in no folder (the platform leaves the error unset).
        if (GetLastError() == ERROR_SUCCESS)
            SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (length >= sizeof full) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    // A long name outside the code page comes back with '?' in it, which no name holds: the
    // path as given, short names and all, still names the file.
    const DWORD longLength = GetLongPathNameA(full, fullPath, MAX_PATH);
    if (longLength == 0 || longLength >= MAX_PATH || strchr(fullPath, '?') != nullptr)
        memcpy(fullPath, full, length + 1);
    return true;
}

ProfileLock::~ProfileLock() {
    Close();
}

void ProfileLock::Close() {
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

int ProfileLock::TryOnce(const char* fullPath, uint64_t ignored, uint64_t* pending) {
    const HANDLE file = CreateFileA(fullPath, kLockAccess, kLockSharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            return kBusy;
        return error == ERROR_FILE_NOT_FOUND ? kMissing : kFailed;
    }
    // A device (NUL, a pipe, a console) is no profile file.
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    if (!disk || !GetFileInformationByHandle(file, &info_)) {
        const DWORD error = disk ? GetLastError() : ERROR_ACCESS_DENIED;
        CloseHandle(file);
        SetLastError(error);
        return kFailed;
    }
    CanonicalPath(file, fullPath, path_);
    // The system's name may not fit the code page (it then names no file): the caller's does.
    callersSpelling_ = strcmp(path_, fullPath) != 0 && !NamesFile(path_, info_);
    if (callersSpelling_)
        memcpy(path_, fullPath, strlen(fullPath) + 1);
    // A writer between closing this file and renaming its new one over it holds that one open.
    char temp[MAX_PATH];
    const bool renaming = SidePath(path_, kTemporarySuffix, 0, temp) &&
                          TemporaryInUse(temp, pending) && *pending != ignored;
    if (renaming || !NamesFile(path_, info_)) {
        CloseHandle(file);
        return renaming ? kRenamePending : kBusy;
    }
    file_ = file;
    return kLocked;
}

ProfileLock::Result ProfileLock::Acquire(const char* fullPath, DWORD waitMs) {
    Close();
    const DWORD start = GetTickCount();
    // The temporary file in use that this writer last let go first, and since when: one that
    // stays in use beyond any rename is not a writer's and is not waited for again.
    uint64_t awaited = 0;
    DWORD awaitedSince = start;
    uint64_t ignored = ~static_cast<uint64_t>(0);
    for (DWORD pause = 1;; pause = pause < 16 ? pause * 2 : pause) {
        uint64_t pending = 0;
        const int result = TryOnce(fullPath, ignored, &pending);
        if (result == kRenamePending) {
            if (pending != awaited) {
                awaited = pending;
                awaitedSince = GetTickCount();
            } else if (GetTickCount() - awaitedSince >= kPendingRenameMs) {
                ignored = awaited;
            }
        } else if (result != kBusy) {
            return static_cast<Result>(result);
        }
        if (GetTickCount() - start >= waitMs) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return kFailed;
        }
        Sleep(pause);
    }
}

} // namespace win32
