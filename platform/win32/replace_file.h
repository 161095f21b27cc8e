// Putting an edited profile file in place of the old one on Windows. Where the folder takes a
// file, the new file is written beside the old one and renamed over it, so that a crash at any
// moment leaves either the old or the new file whole and a reader opens one or the other. The
// new file takes the old one's attributes and access list.
#ifndef ORVANE_WIN32_REPLACE_FILE_H
#define ORVANE_WIN32_REPLACE_FILE_H

#include "platform/ini/profile_edit.h"
#include "platform/platform.h"
#include "platform/win32/profile_lock.h"

namespace win32 {

enum class Replaced { kDone, kFailed, kNoRoom };

// Writes the locked file with the splices applied (profile::WriteEdited) to a temporary file
// beside it, flushes it, gives it the file's attributes and renames it over the file
// (MoveFileExA, written through), which passes the lock to the new file; the old file's
// handle is closed before the rename. kNoRoom where the folder takes no new file or another
// program holds the temporary file's name (nothing is written then: the caller writes in
// place); kFailed with the last error set, the temporary file removed.
Replaced ReplaceWithEdit(ProfileLock& lock, DWORD attributes, const profile::Splice* splices,
                         int count);

// The same for a UTF-16 file, which the platform's writer edits (it converts the text): it
// writes a copy of the file beside it, which then replaces the file.
Replaced ReplaceWithPlatformEdit(ProfileLock& lock, DWORD attributes, LPCSTR section, LPCSTR key,
                                 LPCSTR value);

// Writes a file that does not exist yet: a temporary file renamed to fullPath unless a file
// appeared there meanwhile (error 183, for the caller to edit that one instead).
bool CreateWithEdit(const char* fullPath, const profile::Splice* splices, int count);

} // namespace win32

#endif
