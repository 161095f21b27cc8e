// WriteKeptProfileValue on Windows: the lossless edit of the file (profile_edit.h) under the file's
// lock, written to a temporary file that replaces it (replace_file.h). A file that the edit
// cannot handle goes to the platform's WritePrivateProfileStringA, under the same lock: a
// UTF-16 file (the platform converts its text) and a file with several links (a replacement
// would cut them).
#include "platform/platform.h"
#include "platform/ini/profile_edit.h"
#include "platform/win32/profile_lock.h"
#include "platform/win32/replace_file.h"

namespace {

using profile::Splice;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The old file, read from its start.
class HandleSource final : public profile::ByteSource {
public:
    explicit HandleSource(HANDLE file) : file_(file) {}
    size_t Read(unsigned char* buffer, size_t size) override {
        size_t done = 0;
        while (done < size) {
            DWORD got = 0;
            if (!ReadFile(file_, buffer + done, static_cast<DWORD>(size - done), &got, nullptr) ||
                got == 0)
                break;
            done += got;
        }
        return done;
    }

private:
    HANDLE file_;
};

// Opens the file for reading its bytes and access list, sharing everything, tried again for a
// bounded time while another program holds it open without sharing it.
HANDLE OpenOld(const char* fullPath) {
    const DWORD start = GetTickCount();
    for (;;) {
        const HANDLE file = CreateFileA(fullPath, GENERIC_READ | READ_CONTROL,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION ||
            GetTickCount() - start >= win32::kShareRetryMs)
            return file;
        Sleep(2);
    }
}

// Whether the file begins with a UTF-16 byte order mark; reading starts over at its start.
bool IsUtf16(HANDLE file) {
    unsigned char head[2] = {0, 0};
    HandleSource(file).Read(head, sizeof head);
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    return (head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF);
}

// The write, with the file locked. A missing file is created only where none has appeared
// meanwhile (error 183, for the caller to try again).
BOOL LockedWrite(const char* fullPath, uint64_t hash, LPCSTR section, LPCSTR key, LPCSTR value) {
    win32::OldFile old{OpenOld(fullPath), 0};
    uint64_t size = 0;
    if (old.handle == INVALID_HANDLE_VALUE) {
        // A folder cannot be opened like this either: error 5, as the platform gives.
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            return FALSE;
    } else {
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(old.handle, &info)) {
            const DWORD error = GetLastError();
            CloseHandle(old.handle);
            return Fail(error);
        }
        if (IsUtf16(old.handle) || info.nNumberOfLinks > 1) {
            CloseHandle(old.handle);
            return WritePrivateProfileStringA(section, key, value, fullPath);
        }
        old.attributes = info.dwFileAttributes;
        size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    }

    Splice splices[profile::kMaxSplices];
    HandleSource source(old.handle);
    const bool exists = old.handle != INVALID_HANDLE_VALUE;
    const int count =
        profile::PlanEdit(exists ? &source : nullptr, size, section, key, value, splices);
    BOOL ok = TRUE;
    if (count > 0) {
        // The platform cannot write a read-only file; a replacement could.
        if ((old.attributes & FILE_ATTRIBUTE_READONLY) != 0)
            ok = Fail(ERROR_ACCESS_DENIED);
        else
            ok = win32::ReplaceFile(fullPath, hash, old, splices, count) ? TRUE : FALSE;
    }
    if (old.handle != INVALID_HANDLE_VALUE)
        CloseHandle(old.handle);
    return ok;
}

} // namespace

BOOL WriteKeptProfileValue(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path) {
    char fullPath[MAX_PATH];
    if (!win32::LockPath(path, fullPath))
        return FALSE;
    const uint64_t hash = win32::PathHash(fullPath);
    win32::ProfileLock lock;
    if (!lock.Acquire(hash, win32::kLockWaitMs))
        return FALSE;
    BOOL ok = FALSE;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ok = LockedWrite(fullPath, hash, section, key, value);
        const DWORD error = GetLastError();
        if (ok || (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS))
            break;
    }
    return ok;
}
