// The temporary file is ".NAME.~tmp" beside the file, the same for every write of it: writers
// hold the file's lock while it exists, so whatever a killed writer left is replaced by the next
// write rather than piling up. No listing of device files matches a name that begins with '.'.
// Only where another user's leftover holds that name does a writer use a name of its own.
#include "platform/win32/replace_file.h"

#include <aclapi.h>
#include <string.h>

#include "platform/ini/profile_scan.h"
#include "platform/win32/profile_lock.h"

namespace win32 {

namespace {

using profile::kChunkSize;
using profile::kToEnd;

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

char* Append(char* p, const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        *p++ = text[i];
    return p;
}

char* AppendHex(char* p, uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4)
        *p++ = "0123456789abcdef"[(value >> shift) & 0xF];
    return p;
}

// ".NAME.~tmp" in the file's folder, or with a salt ".NAME.SALT.~tmp"; where that would not
// fit a path, ".~HASH.tmp" (".~HASHSALT.tmp") with 8 hexadecimal digits of the path's hash and
// of the salt. False (error 206) when neither fits.
bool TemporaryPath(const char* fullPath, uint64_t pathHash, uint32_t salt, char* out) {
    const size_t length = Length(fullPath);
    size_t name = length;
    while (name > 0 && fullPath[name - 1] != '\\' && fullPath[name - 1] != '/')
        --name;
    const size_t saltLength = salt != 0 ? 9 : 0;
    char* p = Append(out, fullPath, name);
    if (length + 6 + saltLength < MAX_PATH) {
        *p++ = '.';
        p = Append(p, fullPath + name, length - name);
        if (salt != 0) {
            *p++ = '.';
            p = AppendHex(p, salt);
        }
        p = Append(p, ".~tmp", 5);
    } else if (name + 14 + saltLength < MAX_PATH) {
        p = AppendHex(Append(p, ".~", 2), static_cast<uint32_t>(pathHash));
        if (salt != 0)
            p = AppendHex(p, salt);
        p = Append(p, ".tmp", 4);
    } else {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    *p = '\0';
    return true;
}

// Makes the temporary file at temp, written by us alone. The usual name goes first, after
// whatever a killed writer left under it; where that leftover cannot go (another user's), a
// name of this writer's own is made instead, so that no file in the folder can block writes.
HANDLE CreateTemporary(const char* fullPath, uint64_t pathHash, char* temp) {
    constexpr DWORD kAccess = GENERIC_WRITE | READ_CONTROL | WRITE_DAC;
    if (!TemporaryPath(fullPath, pathHash, 0, temp))
        return INVALID_HANDLE_VALUE;
    SetFileAttributesA(temp, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(temp);
    HANDLE out = CreateFileA(temp, kAccess, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (out != INVALID_HANDLE_VALUE || (error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED))
        return out;
    const uint32_t salt =
        (GetCurrentProcessId() * 2654435761u) ^ GetCurrentThreadId() ^ (GetTickCount() << 16) ^ 1u;
    if (!TemporaryPath(fullPath, pathHash, salt, temp))
        return INVALID_HANDLE_VALUE;
    return CreateFileA(temp, kAccess, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        const DWORD want = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
        DWORD written = 0;
        if (!WriteFile(file, data, want, &written, nullptr))
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The new file, written to the temporary file from the old file's handle.
class HandleTarget final : public profile::EditTarget {
public:
    HandleTarget(HANDLE old, HANDLE out) : old_(old), out_(out) {}

    bool CopyOld(uint64_t from, uint64_t to) override {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(from);
        if (from < to && !SetFilePointerEx(old_, at, nullptr, FILE_BEGIN))
            return false;
        while (from < to) {
            const uint64_t want = to - from < sizeof buffer_ ? to - from : sizeof buffer_;
            DWORD got = 0;
            if (!ReadFile(old_, buffer_, static_cast<DWORD>(want), &got, nullptr))
                return false;
            if (got == 0) {
                // The file was cut short under us: refuse rather than write a shorter copy.
                if (to == kToEnd)
                    return true;
                SetLastError(ERROR_WRITE_FAULT);
                return false;
            }
            if (!WriteAll(out_, buffer_, got))
                return false;
            from += got;
        }
        return true;
    }

    bool Put(const char* data, size_t size) override { return WriteAll(out_, data, size); }

private:
    HANDLE old_;
    HANDLE out_;
    char buffer_[kChunkSize];
};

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
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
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

} // namespace

bool ReplaceFile(const char* fullPath, uint64_t pathHash, OldFile& old,
                 const profile::Splice* splices, int count) {
    char temp[MAX_PATH];
    const HANDLE out = CreateTemporary(fullPath, pathHash, temp);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    const bool hasOld = old.handle != INVALID_HANDLE_VALUE;
    HandleTarget target(old.handle, out);
    bool ok = (!hasOld || TakeAccessList(old.handle, out)) &&
              profile::WriteEdited(splices, count, hasOld, target) && FlushFileBuffers(out);
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    CloseHandle(out);
    if (hasOld) {
        CloseHandle(old.handle);
        old.handle = INVALID_HANDLE_VALUE;
    }
    if (ok && hasOld && !SetFileAttributesA(temp, SettableAttributes(old.attributes))) {
        ok = false;
        error = GetLastError();
    }
    if (ok && !MoveIntoPlace(temp, fullPath, hasOld)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        SetFileAttributesA(temp, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(temp);
        SetLastError(error);
    }
    return ok;
}

} // namespace win32
