// Replacing a profile file on Windows with an edited copy of itself, so that a crash at any
// moment leaves either the old or the new file whole, and a reader opens one or the other.
#ifndef ORVANE_WIN32_REPLACE_FILE_H
#define ORVANE_WIN32_REPLACE_FILE_H

#include "platform/platform.h"
#include "platform/ini/profile_edit.h"

namespace win32 {

// How long a rename blocked by another program's open handle (a reader that does not share
// deletion) is tried again before the write fails.
constexpr DWORD kShareRetryMs = 2000;

// The file being replaced: its open handle (INVALID_HANDLE_VALUE for a file that does not
// exist yet) and its attributes.
struct OldFile {
    HANDLE handle;
    DWORD attributes;
};

// Writes the old file with the splices applied (profile::WriteEdited) to a temporary file in
// the same folder that takes the old file's access list, flushes it, gives it the old file's
// attributes and renames it over fullPath (MoveFileExA, replacing and written through). The
// caller holds the file's lock; old.handle is closed before the rename (no open handle may
// stand in its way) and set to INVALID_HANDLE_VALUE. Returns false with the last error set;
// the temporary file is then removed.
bool ReplaceFile(const char* fullPath, uint64_t pathHash, OldFile& old,
                 const profile::Splice* splices, int count);

} // namespace win32

#endif
