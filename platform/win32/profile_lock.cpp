// The mutex lives in the global namespace, so that hosts in other sessions (a service, another
// user's desktop) serialise with each other too. Its access list lets everyone wait for it and
// release it, and nothing else; the first writer of any user makes it, the others open it.
#include "platform/win32/profile_lock.h"

#include <string.h>

namespace win32 {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char kNamePrefix[] = "Global\\orvane-profile-";
constexpr size_t kGlobalLength = 7; // "Global\\"

// The mutex's name: the prefix and the hash in 16 hexadecimal digits.
void LockName(uint64_t hash, char* name) {
    size_t n = 0;
    for (; kNamePrefix[n] != '\0'; ++n)
        name[n] = kNamePrefix[n];
    for (int shift = 60; shift >= 0; shift -= 4)
        name[n++] = kHex[(hash >> shift) & 0xF];
    name[n] = '\0';
}

// Opens or makes the mutex with the access that waiting and releasing need, also when another
// user made it. Everyone may wait for it and release it; the rest is its maker's.
HANDLE OpenLockMutex(const char* name) {
    constexpr DWORD kAccess = SYNCHRONIZE | MUTEX_MODIFY_STATE;
    alignas(8) unsigned char sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    alignas(8) unsigned char acl[128];
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    if (!CreateWellKnownSid(WinWorldSid, nullptr, sid, &sidSize) ||
        !InitializeAcl(reinterpret_cast<PACL>(acl), sizeof acl, ACL_REVISION) ||
        !AddAccessAllowedAce(reinterpret_cast<PACL>(acl), ACL_REVISION, kAccess, sid) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(acl), FALSE))
        return nullptr;
    return CreateMutexExA(&attributes, name, 0, kAccess);
}

} // namespace

bool LockPath(const char* path, char* fullPath) {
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
    const DWORD longLength = GetLongPathNameA(full, fullPath, MAX_PATH);
    if (longLength == 0 || longLength >= MAX_PATH)
        memcpy(fullPath, full, length + 1);
    return true;
}

uint64_t PathHash(const char* fullPath) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(fullPath); *p != '\0';
         ++p) {
        unsigned char c = *p == '/' ? '\\' : *p;
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - ('a' - 'A'));
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

ProfileLock::~ProfileLock() {
    if (held_)
        ReleaseMutex(mutex_);
    if (mutex_ != nullptr)
        CloseHandle(mutex_);
}

bool ProfileLock::Acquire(uint64_t pathHash, DWORD waitMs) {
    char name[sizeof kNamePrefix + 16];
    LockName(pathHash, name);
    mutex_ = OpenLockMutex(name);
    // Where the global namespace is closed to the caller, the session's own still serialises
    // the hosts of this desktop.
    if (mutex_ == nullptr && GetLastError() == ERROR_ACCESS_DENIED)
        mutex_ = OpenLockMutex(name + kGlobalLength);
    if (mutex_ == nullptr)
        return false;
    switch (WaitForSingleObject(mutex_, waitMs)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: // its owner died; the file is still the old or the new one
        held_ = true;
        return true;
    case WAIT_TIMEOUT:
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    default:
        return false;
    }
}

} // namespace win32
