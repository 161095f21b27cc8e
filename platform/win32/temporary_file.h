// The files beside a profile file: the temporary file into which a write puts the new file
// before it is renamed over the old one, and the journal of a rewrite in place. Their names
// are fixed, the same for every writer of the file whatever the spelling of its path, so that
// a writer can see another one at work and so that what a killed writer left is found by the
// next write rather than piling up: ".NAME.~tmp", and for the journal of a file with several
// links a name made of the file's identity, which every link in the folder shares. No listing
// of device files matches a name that begins with '.'.
#ifndef ORVANE_WIN32_TEMPORARY_FILE_H
#define ORVANE_WIN32_TEMPORARY_FILE_H

#include <stdint.h>

#include "platform/platform.h"

namespace win32 {

constexpr char kTemporarySuffix[] = ".~tmp";

// The path beside the file at fullPath with a suffix of 5 characters: ".NAME" and the suffix
// in its folder, or with a salt ".NAME.SALT" and the suffix; where that would not fit a path,
// ".~HASH" (".~HASHSALT") and the suffix, with 8 hexadecimal digits of the path's hash (a-z
// folded) and of the salt. False (error 206) when neither fits.
bool SidePath(const char* fullPath, const char* suffix, uint32_t salt, char* out);

// The journal's path beside the file at fullPath: ".~VOLUME-INDEX.~jnl" in its folder, with
// the file's volume serial number and file index in hexadecimal. False (error 206) when it
// does not fit a path.
bool JournalPath(const char* fullPath, uint64_t volume, uint64_t index, char* out);

// Whether a writer at work holds the temporary file at temp open (it cannot be opened for
// writing now), with the file's index in *identity; false for a leftover and a missing file.
bool TemporaryInUse(const char* temp, uint64_t* identity);

// Makes the temporary file of fullPath at temp, open for reading and writing with the lock's
// sharing (profile_lock.h), so that the lock passes to it when it is renamed over the file.
// The fixed name goes first, after whatever a killed writer left under it. Where a leftover
// that cannot go holds it (another user's, a folder), or a writer of a new file uses it, a
// name of this writer's own is made instead when ownName allows, so that no file in the folder
// can block the creation of a file. A replacement of an existing file does not allow it: the
// other writers of the file could not see it at work (error 183 then, for a write in place).
// INVALID_HANDLE_VALUE with the last error set when none can be made.
HANDLE CreateTemporary(const char* fullPath, bool ownName, char* temp);

} // namespace win32

#endif
