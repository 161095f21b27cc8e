// Serialising the writers of one profile file across threads and processes on Windows: a
// named mutex derived from the file's full path. The system releases a mutex whose owner died
// (it is then "abandoned" and the next waiter gets it), so a killed writer blocks no one.
#ifndef ORVANE_WIN32_PROFILE_LOCK_H
#define ORVANE_WIN32_PROFILE_LOCK_H

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

namespace win32 {

// How long a writer waits for another one to finish before its write fails.
constexpr DWORD kLockWaitMs = 5000;

// The path that names the file's lock: the full path of path, in its long form where the file
// exists. False, with the last error set, when it cannot be made or exceeds MAX_PATH - 1.
bool LockPath(const char* path, char* fullPath);

// The 64-bit FNV-1a hash of a full path, with a-z folded to upper case and '/' taken as '\',
// so that the spellings of one path that the platform treats alike hash alike.
uint64_t PathHash(const char* fullPath);

// The lock of one file, released when the object goes.
class ProfileLock {
public:
    ProfileLock() = default;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    // Takes the lock of the file whose PathHash is given, waiting at most waitMs. False, with
    // the last error set, when the mutex cannot be made or when the wait ran out (error 32,
    // ERROR_SHARING_VIOLATION, as the Linux writer gives).
    bool Acquire(uint64_t pathHash, DWORD waitMs);

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

} // namespace win32

#endif
