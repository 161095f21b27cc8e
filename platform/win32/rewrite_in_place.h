// Writing a profile file in place on Windows, where it cannot be replaced: a file with several
// links (a replacement would cut them) and a file in a folder that takes no new file. The new
// bytes from the first changed one on go to a journal beside the file first and are flushed
// (profile_journal.h), and only then over the file, so that a kill at any moment leaves the old
// file or a whole journal of the new one, which the next writer rolls forward. Where the
// folder takes no journal, the new bytes go through a file of the user's temporary folder
// instead, as the platform's own writer rewrites: a crash during the write can then leave the
// rest of the file cut or mixed. Memory stays fixed whatever the file's size.
#ifndef ORVANE_WIN32_REWRITE_IN_PLACE_H
#define ORVANE_WIN32_REWRITE_IN_PLACE_H

#include "platform/ini/profile_edit.h"
#include "platform/platform.h"
#include "platform/win32/profile_lock.h"

namespace win32 {

// Rolls forward the journal that a killed writer of this user left beside the locked file, or
// removes one that is not whole; a journal of another user (which no one can tell from one
// planted) is left alone. Called before every write plans its edit; the lock's Info() then
// tells of the file as the journal left it. False, with the last error set, when a whole
// journal could not be applied.
bool RecoverJournal(ProfileLock& lock);

// Writes the locked file in place with the splices applied. False with the last error set.
bool RewriteInPlace(ProfileLock& lock, const profile::Splice* splices, int count);

// The same for a UTF-16 file, which the platform's writer edits in a copy in the user's
// temporary folder; the copy is then the new file.
bool RewriteInPlaceByPlatform(ProfileLock& lock, LPCSTR section, LPCSTR key, LPCSTR value);

} // namespace win32

#endif
