#include "platform/win32/replace_file.h"

#include <aclapi.h>
#include <string.h>

#include "platform/win32/handle_io.h"
#include "platform/win32/temporary_file.h"

namespace win32 {

namespace {

// The access list of an open file and whether it is protected from inheritance; the
// descriptor that holds them is LocalFree'd by the caller.
struct AccessList {
    PACL acl = nullptr;
    bool isProtected = false;
    PSECURITY_DESCRIPTOR descriptor = nullptr;

    DWORD Read(HANDLE file) {
        const DWORD error = GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                            nullptr, nullptr, &acl, nullptr, &descriptor);
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        if (error == ERROR_SUCCESS && GetSecurityDescriptorControl(descriptor, &control, &revision))
            isProtected = (control & SE_DACL_PROTECTED) != 0;
        return error;
    }

    bool SameAs(const AccessList& other) const {
        if (acl == nullptr || other.acl == nullptr)
            return acl == other.acl && isProtected == other.isProtected;
        return isProtected == other.isProtected && acl->AclSize == other.acl->AclSize &&
               memcmp(acl, other.acl, acl->AclSize) == 0;
    }

    ~AccessList() {
        if (descriptor != nullptr)
            LocalFree(descriptor);
    }
};

// Gives the new file the old one's access list, as its own (protected) list or as one that
// goes on inheriting from the folder, as the old one did. Where the new file already has the
// same list (it inherited what the old one had) nothing is set: where access lists stand for
// permission bits, setting one can widen them.
bool TakeAccessList(HANDLE old, HANDLE out) {
    AccessList had;
    AccessList has;
    DWORD error = had.Read(old);
    if (error == ERROR_SUCCESS && had.acl != nullptr && has.Read(out) == ERROR_SUCCESS &&
        had.SameAs(has))
        return true;
    if (error == ERROR_SUCCESS && had.acl != nullptr) {
        const SECURITY_INFORMATION which =
            DACL_SECURITY_INFORMATION | (had.isProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                                                         : UNPROTECTED_DACL_SECURITY_INFORMATION);
        error = SetSecurityInfo(out, SE_FILE_OBJECT, which, nullptr, nullptr, had.acl, nullptr);
    }
    if (error != ERROR_SUCCESS)
        SetLastError(error);
    return error == ERROR_SUCCESS;
}

// The attributes that SetFileAttributesA gives; others (compression, encryption, sparseness)
// are the file system's to keep.
DWORD SettableAttributes(DWORD attributes) {
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    attributes &= kSettable;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// Whether a failed rename over the file was refused because another program holds the file
// open (the rename can wait), rather than for want of the right to replace it.
bool HeldOpen(const char* fullPath, DWORD error) {
    if (error == ERROR_SHARING_VIOLATION)
        return true;
    if (error != ERROR_ACCESS_DENIED)
        return false;
    const HANDLE probe =
        CreateFileA(fullPath, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(probe); // closed meanwhile: worth another try
    return true;
}

// MoveFileExA, tried again for a bounded time while another program's open handle blocks it
// (then error 32). A new file replaces nothing: one that another program made meanwhile fails
// the move (183).
bool MoveIntoPlace(const char* temp, const char* fullPath, bool replace) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0u);
    const DWORD start = GetTickCount();
    for (DWORD pause = 1;; pause = pause < 16 ? pause * 2 : pause) {
        if (MoveFileExA(temp, fullPath, flags))
            return true;
        const DWORD error = GetLastError();
        if (!HeldOpen(fullPath, error)) {
            SetLastError(error);
            return false;
        }
        if (GetTickCount() - start >= kShareRetryMs) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
        Sleep(pause);
    }
}

// Puts the written temporary file (open as out, with the lock's sharing) at fullPath: flushes
// it, gives it the attributes, closes the old file's handle (lock may be null for a new file)
// and renames it, so that the lock passes to it. Removes it on failure.
bool PutInPlace(HANDLE out, const char* temp, ProfileLock* lock, const char* fullPath,
                DWORD attributes) {
    bool ok = FlushFileBuffers(out) != FALSE &&
              (lock == nullptr || SetFileAttributesA(temp, SettableAttributes(attributes)));
    if (lock != nullptr)
        lock->Close();
    ok = ok && MoveIntoPlace(temp, fullPath, lock != nullptr);
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    CloseHandle(out);
    if (!ok) {
        SetFileAttributesA(temp, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(temp);
        SetLastError(error);
    }
    return ok;
}

// Removes a temporary file that was not put in place.
Replaced Abandon(HANDLE out, const char* temp) {
    const DWORD error = GetLastError();
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    SetFileAttributesA(temp, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(temp);
    SetLastError(error);
    return Replaced::kFailed;
}

// The temporary file beside the locked one, with its access list; kNoRoom where the folder
// takes no file.
Replaced CreateCopyTarget(ProfileLock& lock, char* temp, HANDLE* out) {
    *out = CreateTemporary(lock.Path(), false, temp);
    if (*out == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_ACCESS_DENIED || error == ERROR_ALREADY_EXISTS ? Replaced::kNoRoom
                                                                             : Replaced::kFailed;
    }
    if (!TakeAccessList(lock.File(), *out))
        return Abandon(*out, temp);
    return Replaced::kDone;
}

} // namespace

Replaced ReplaceWithEdit(ProfileLock& lock, DWORD attributes, const profile::Splice* splices,
                         int count) {
    char temp[MAX_PATH];
    HANDLE out = INVALID_HANDLE_VALUE;
    const Replaced made = CreateCopyTarget(lock, temp, &out);
    if (made != Replaced::kDone)
        return made;
    HandleFile old(lock.File());
    HandleFile copy(out);
    profile::SpliceWriter writer(&old, copy, 0, 0);
    if (!profile::WriteEdited(splices, count, true, writer) || old.Failed())
        return Abandon(out, temp);
    return PutInPlace(out, temp, &lock, lock.Path(), attributes) ? Replaced::kDone
                                                                 : Replaced::kFailed;
}

Replaced ReplaceWithPlatformEdit(ProfileLock& lock, DWORD attributes, LPCSTR section, LPCSTR key,
                                 LPCSTR value) {
    char temp[MAX_PATH];
    HANDLE out = INVALID_HANDLE_VALUE;
    const Replaced made = CreateCopyTarget(lock, temp, &out);
    if (made != Replaced::kDone)
        return made;
    HandleFile old(lock.File());
    HandleFile copy(out);
    uint64_t at = 0;
    if (!profile::CopyBytes(old, 0, profile::kToEnd, copy, &at) || old.Failed())
        return Abandon(out, temp);
    // The platform's writer opens the copy itself. No other writer touches it meanwhile: they
    // wait for the lock, which the old file's handle holds.
    CloseHandle(out);
    // An earlier copy of this name may be in the platform's cache of profile files; a flush
    // drops it, so that the edit starts from the copy's own bytes.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, temp);
    if (!WritePrivateProfileStringA(section, key, value, temp))
        return Abandon(INVALID_HANDLE_VALUE, temp);
    out = CreateFileA(temp, GENERIC_READ | GENERIC_WRITE, kLockSharing, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return Abandon(out, temp);
    return PutInPlace(out, temp, &lock, lock.Path(), attributes) ? Replaced::kDone
                                                                 : Replaced::kFailed;
}

bool CreateWithEdit(const char* fullPath, const profile::Splice* splices, int count) {
    char temp[MAX_PATH];
    const HANDLE out = CreateTemporary(fullPath, true, temp);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    HandleFile copy(out);
    profile::SpliceWriter writer(nullptr, copy, 0, 0);
    if (!profile::WriteEdited(splices, count, false, writer)) {
        Abandon(out, temp);
        return false;
    }
    return PutInPlace(out, temp, nullptr, fullPath, 0);
}

} // namespace win32
