// The temporary file beside a profile file into which a write puts the new file before it is
// renamed over the old one. Its name is fixed (".NAME.~tmp"), the same for every writer of the
// file whatever the spelling of its path, so that a writer can see another one at work and
// so that what a killed writer left is replaced by the next write rather than piling up. No
// listing of device files matches a name that begins with '.'.
#ifndef ORVANE_WIN32_TEMPORARY_FILE_H
#define ORVANE_WIN32_TEMPORARY_FILE_H

#include <stdint.h>

#include "platform/platform.h"

namespace win32 {

// The temporary path of the file at fullPath: ".NAME.~tmp" in its folder, or with a salt
// ".NAME.SALT.~tmp"; where that would not fit a path, ".~HASH.tmp" (".~HASHSALT.tmp") with 8
// hexadecimal digits of the path's hash (a-z folded) and of the salt. False (error 206) when
// neither fits.
bool TemporaryPath(const char* fullPath, uint32_t salt, char* out);

// Whether a writer at work holds the temporary file at temp open (it cannot be opened for
// writing now), with the file's index in *identity; false for a leftover and a missing file.
bool TemporaryInUse(const char* temp, uint64_t* identity);

// Makes the temporary file of fullPath at temp, open for reading and writing with the lock's
// sharing (profile_lock.h), so that the lock passes to it when it is renamed over the file.
// The fixed name goes first, after whatever a killed writer left under it; where a leftover
// that cannot go holds it (another user's, a folder), or another writer of a new file uses it,
// a name of this writer's own is made instead, so that no file in the folder can block
// writes. INVALID_HANDLE_VALUE with the last error set when none can be made.
HANDLE CreateTemporary(const char* fullPath, char* temp);

} // namespace win32

#endif
