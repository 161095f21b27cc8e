// WriteKeptProfileValue on Windows: the lossless edit of the file (profile_edit.h) under the file's
// lock (profile_lock.h). A file is replaced by an edited copy (replace_file.h) where it can
// be; a file with several links (a replacement would cut them) and a file whose folder takes
// no new file are written in place (rewrite_in_place.h). The platform's WritePrivateProfileStringA
// edits UTF-16 files (it converts their text), in a copy of them.
#include "platform/ini/profile_edit.h"
#include "platform/platform.h"
#include "platform/win32/handle_io.h"
#include "platform/win32/profile_lock.h"
#include "platform/win32/replace_file.h"
#include "platform/win32/rewrite_in_place.h"

namespace {

using profile::Splice;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Whether the file begins with a UTF-16 byte order mark.
bool IsUtf16(HANDLE file) {
    unsigned char head[2] = {0, 0};
    win32::HandleFile(file).ReadAt(0, head, sizeof head);
    return (head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF);
}

// Writes a file that does not exist yet.
BOOL WriteNew(const char* fullPath, LPCSTR section, LPCSTR key, LPCSTR value) {
    Splice splices[profile::kMaxSplices];
    const int count = profile::PlanEdit(nullptr, 0, section, key, value, splices);
    return count == 0 || win32::CreateWithEdit(fullPath, splices, count) ? TRUE : FALSE;
}

// Writes the locked file.
BOOL WriteLocked(win32::ProfileLock& lock, LPCSTR section, LPCSTR key, LPCSTR value) {
    if (!win32::RecoverJournal(lock))
        return FALSE;
    const BY_HANDLE_FILE_INFORMATION& info = lock.Info();
    // A second link would be cut by a replacement; a file known by the caller's spelling alone
    // could be renamed by one.
    const bool inPlace = info.nNumberOfLinks > 1 || lock.CallersSpelling();
    // The platform cannot write a read-only file (where the system lets its handle write
    // anyway, as for an administrator under some systems); a replacement could.
    const bool readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (IsUtf16(lock.File())) {
        if (readOnly)
            return Fail(ERROR_ACCESS_DENIED);
        const win32::Replaced replaced =
            inPlace
                ? win32::Replaced::kNoRoom
                : win32::ReplaceWithPlatformEdit(lock, info.dwFileAttributes, section, key, value);
        if (replaced != win32::Replaced::kNoRoom)
            return replaced == win32::Replaced::kDone ? TRUE : FALSE;
        return win32::RewriteInPlaceByPlatform(lock, section, key, value) ? TRUE : FALSE;
    }
    Splice splices[profile::kMaxSplices];
    win32::HandleSource source(lock.File());
    const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    const int count = profile::PlanEdit(&source, size, section, key, value, splices);
    if (count == 0)
        return TRUE;
    if (readOnly)
        return Fail(ERROR_ACCESS_DENIED);
    const win32::Replaced replaced =
        inPlace ? win32::Replaced::kNoRoom
                : win32::ReplaceWithEdit(lock, info.dwFileAttributes, splices, count);
    if (replaced != win32::Replaced::kNoRoom)
        return replaced == win32::Replaced::kDone ? TRUE : FALSE;
    return win32::RewriteInPlace(lock, splices, count) ? TRUE : FALSE;
}

} // namespace

BOOL WriteKeptProfileValue(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path) {
    char fullPath[MAX_PATH];
    if (!win32::FullPath(path, fullPath))
        return FALSE;
    // A file that appears while a new one is being made is edited instead.
    for (int attempt = 0;; ++attempt) {
        win32::ProfileLock lock;
        switch (lock.Acquire(fullPath, win32::kLockWaitMs)) {
        case win32::ProfileLock::kLocked:
            return WriteLocked(lock, section, key, value);
        case win32::ProfileLock::kMissing: {
            const BOOL written = WriteNew(fullPath, section, key, value);
            if (written || GetLastError() != ERROR_ALREADY_EXISTS || attempt == 2)
                return written;
            break;
        }
        case win32::ProfileLock::kFailed:
            return FALSE;
        }
    }
}
