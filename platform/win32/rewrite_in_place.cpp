#include "platform/win32/rewrite_in_place.h"

#include <aclapi.h>

#include "platform/ini/profile_journal.h"
#include "platform/win32/handle_io.h"
#include "platform/win32/temporary_file.h"

namespace win32 {

namespace {

using profile::FileIdentity;
using profile::JournalHeader;
using profile::Splice;

// Removes the open file when its handle (opened with DELETE) closes.
void RemoveOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
}

// Whether the open file belongs to the caller: its owner is the caller's user or the owner
// that the caller gives its new files (the administrators, for an elevated caller).
bool OwnedByCaller(HANDLE file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    HANDLE token = nullptr;
    bool owned = false;
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) ||
        OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        alignas(8) unsigned char user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
        alignas(8) unsigned char maker[sizeof(TOKEN_OWNER) + SECURITY_MAX_SID_SIZE];
        DWORD size = 0;
        owned = (GetTokenInformation(token, TokenUser, user, sizeof user, &size) &&
                 EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user)->User.Sid)) ||
                (GetTokenInformation(token, TokenOwner, maker, sizeof maker, &size) &&
                 EqualSid(owner, reinterpret_cast<TOKEN_OWNER*>(maker)->Owner));
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return owned;
}

// A file of the user's temporary folder, its name in name. INVALID_HANDLE_VALUE with the last
// error set when none can be made.
HANDLE CreateSpool(DWORD flags, char* name) {
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (GetTempFileNameA(folder, "orv", 0, name) == 0)
        return INVALID_HANDLE_VALUE;
    const HANDLE spool = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     TRUNCATE_EXISTING, FILE_ATTRIBUTE_TEMPORARY | flags, nullptr);
    if (spool == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileA(name);
        SetLastError(error);
    }
    return spool;
}

// The journal of the locked file: beside it where the folder takes it (kept through a kill, so
// that the next writer finds it), else a spool that goes with its handle.
HANDLE CreateJournal(ProfileLock& lock, const FileIdentity& identity) {
    char path[MAX_PATH];
    if (JournalPath(lock.Path(), identity.volume, identity.index, path)) {
        const HANDLE journal = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (journal != INVALID_HANDLE_VALUE)
            return journal;
    }
    return CreateSpool(FILE_FLAG_DELETE_ON_CLOSE, path);
}

// Writes the new file, which is old (the locked file itself, or a copy) with the splices
// applied, over the locked file through a journal.
bool Rewrite(ProfileLock& lock, HandleFile& old, const Splice* splices, int count) {
    const FileIdentity identity = IdentityOf(lock.Info());
    const HANDLE handle = CreateJournal(lock, identity);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    HandleFile journal(handle);
    HandleFile file(lock.File());
    JournalHeader header;
    const bool whole =
        profile::WriteJournal(splices, count, old, identity, journal, &header) && !old.Failed();
    const bool ok = whole && profile::ApplyJournal(journal, header, file) && !journal.Failed();
    const DWORD error = GetLastError();
    // A journal that could not be applied stays for the next writer to roll forward.
    if (ok || !whole)
        RemoveOnClose(handle);
    CloseHandle(handle);
    SetLastError(error);
    return ok;
}

} // namespace

bool RecoverJournal(ProfileLock& lock) {
    const FileIdentity identity = IdentityOf(lock.Info());
    char path[MAX_PATH];
    if (!JournalPath(lock.Path(), identity.volume, identity.index, path))
        return true;
    const HANDLE handle = CreateFileA(path, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return true;
    bool ok = true;
    LARGE_INTEGER size;
    if (!OwnedByCaller(handle)) {
        // Another user's: left by a killed writer, or planted by someone who may not write the
        // file, and nothing tells the two apart, so it is never applied. It is removed, so that
        // its owner cannot roll it forward later over the writes made since, and so that this
        // write can journal under the file's name.
        RemoveOnClose(handle);
    } else if (GetFileSizeEx(handle, &size)) {
        HandleFile journal(handle);
        HandleFile file(lock.File());
        JournalHeader header;
        if (profile::ReadJournal(journal, static_cast<uint64_t>(size.QuadPart), identity, &header))
            ok =
                profile::ApplyJournal(journal, header, file) && !journal.Failed() && lock.Refresh();
        if (ok)
            RemoveOnClose(handle);
    }
    const DWORD error = GetLastError();
    CloseHandle(handle);
    SetLastError(error);
    return ok;
}

bool RewriteInPlace(ProfileLock& lock, const Splice* splices, int count) {
    HandleFile old(lock.File());
    return Rewrite(lock, old, splices, count);
}

bool RewriteInPlaceByPlatform(ProfileLock& lock, LPCSTR section, LPCSTR key, LPCSTR value) {
    char name[MAX_PATH];
    HANDLE handle = CreateSpool(0, name);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    HandleFile file(lock.File());
    uint64_t at = 0;
    {
        HandleFile copy(handle);
        bool ok = profile::CopyBytes(file, 0, profile::kToEnd, copy, &at) && !file.Failed();
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        if (ok) {
            // The platform's cache may hold an earlier file of this name.
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, name);
            ok = WritePrivateProfileStringA(section, key, value, name) != FALSE;
        }
        if (ok)
            handle = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    bool ok = handle != INVALID_HANDLE_VALUE;
    if (ok) {
        // The whole copy is the new file.
        const Splice whole{0, 0, {}, 0};
        HandleFile copy(handle);
        ok = Rewrite(lock, copy, &whole, 1);
    }
    const DWORD error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    DeleteFileA(name);
    SetLastError(error);
    return ok;
}

} // namespace win32
