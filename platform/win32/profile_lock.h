// Serialising the writers of one profile file across threads, processes and machines on
// Windows: the lock is the file itself, opened for writing with a sharing mode that keeps other
// writers out. Only a user who may write the file can open it so, every spelling of its path
// and every link to it opens the same file, the system closes a killed writer's handle, and
// the file's server enforces the sharing for all its clients on a network share. No name that
// another program could take first is involved.
//
// A replacing write puts the new file in a temporary file opened with the same sharing and
// renames it over the old one, so that the lock passes to the new file with the rename. The
// system cannot rename over a file that is open, so the old file's handle is closed just
// before: a writer that opens the old file in that instant sees the temporary file in use and
// lets the rename go first. It does so for a bounded time only (a rename waits at most
// kShareRetryMs for readers), so that a temporary file that another program holds open
// delays writes but cannot stop them.
#ifndef ORVANE_WIN32_PROFILE_LOCK_H
#define ORVANE_WIN32_PROFILE_LOCK_H

#include <stdint.h>

#include "platform/platform.h"

namespace win32 {

// How long a writer waits for another one to finish before its write fails.
constexpr DWORD kLockWaitMs = 5000;

// How long a rename blocked by another program's open handle (a reader that does not share
// deletion) is tried again before the write fails.
constexpr DWORD kShareRetryMs = 2000;

// How long a writer lets a temporary file in use go first: beyond the longest that a writer
// holds it between closing the old file and the end of its rename.
constexpr DWORD kPendingRenameMs = kShareRetryMs + 500;

// The sharing of every handle through which a writer holds a profile file: readers and the
// rename go on beside it, other writers wait.
constexpr DWORD kLockSharing = FILE_SHARE_READ | FILE_SHARE_DELETE;

// The full path of path, in its long form where the file exists. False, with the last error
// set, when it cannot be made or exceeds MAX_PATH - 1.
bool FullPath(const char* path, char* fullPath);

// The lock of one file, released when the object goes.
class ProfileLock {
public:
    enum Result { kLocked, kMissing, kFailed };

    ProfileLock() = default;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

    // Opens the file at fullPath for reading and writing, locked, waiting at most waitMs for
    // other writers. kMissing when there is no such file; kFailed with the last error set
    // otherwise (error 32, ERROR_SHARING_VIOLATION, when the wait ran out, as the Linux writer
    // gives; 5 for a read-only file, a folder or a device).
    Result Acquire(const char* fullPath, DWORD waitMs);

    // The locked file's handle.
    HANDLE File() const { return file_; }

    // What the system said of the locked file when it was locked (its size, attributes, links
    // and identity): asked once, as the question is slow on some systems.
    const BY_HANDLE_FILE_INFORMATION& Info() const { return info_; }

    // Asks for Info() again, after the file changed under the lock (a journal rolled forward).
    bool Refresh() { return GetFileInformationByHandle(file_, &info_) != FALSE; }

    // The locked file's path as the system names it (long names, no link on the way), the
    // same for every spelling; the temporary file goes beside it and the rename goes to it.
    const char* Path() const { return path_; }

    // Whether Path() is the caller's spelling, as the system's name of the file does not fit
    // the code page: a rename to it could give the file another name, so it is written in
    // place.
    bool CallersSpelling() const { return callersSpelling_; }

    // Closes the file's handle: the caller holds the lock through another handle now.
    void Close();

private:
    enum Attempt { kBusy = kFailed + 1, kRenamePending };
    // One attempt; kRenamePending, with the temporary file's index in *pending, where a
    // temporary file in use other than the one of index ignored holds the lock off.
    int TryOnce(const char* fullPath, uint64_t ignored, uint64_t* pending);

    HANDLE file_ = INVALID_HANDLE_VALUE;
    BY_HANDLE_FILE_INFORMATION info_ = {};
    char path_[MAX_PATH] = {};
    bool callersSpelling_ = false;
};

} // namespace win32

#endif
