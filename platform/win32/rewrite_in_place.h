// Writing a profile file in place on Windows, where it cannot be replaced: a file with several
// links (a replacement would cut them) and a file in a folder that takes no new file. The
// bytes before the first change stay; the rest is written over the old bytes, as the
// platform's own writer does, so a crash during the write can leave that rest cut or mixed.
#ifndef ORVANE_WIN32_REWRITE_IN_PLACE_H
#define ORVANE_WIN32_REWRITE_IN_PLACE_H

#include "platform/ini/profile_edit.h"
#include "platform/platform.h"

namespace win32 {

// Writes the file (open for reading and writing, locked) with the splices applied. The new
// bytes from the first changed one on go to a file in the user's temporary folder first, so
// that memory stays fixed whatever the file's size. False with the last error set.
bool RewriteInPlace(HANDLE file, const profile::Splice* splices, int count);

// The same for a UTF-16 file, which the platform's writer edits in a copy in the user's
// temporary folder; the copy then goes over the file.
bool RewriteInPlaceByPlatform(HANDLE file, LPCSTR section, LPCSTR key, LPCSTR value);

} // namespace win32

#endif
