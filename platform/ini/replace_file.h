// Replacing a file with an edited copy of itself so that a crash at any moment leaves either
// the old or the new file whole.
#ifndef ORVANE_REPLACE_FILE_H
#define ORVANE_REPLACE_FILE_H

#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>

#include "platform/ini/profile_edit.h"

namespace profile {

// Writes the old file's bytes (old_fd, or none when -1) with the splices applied, sorted and
// apart, into a temporary file in the folder dir_fd (the caller holds the folder's lock), flushes
// it to disk, renames it over name keeping the old file's permissions and owner, and flushes the
// folder. The temporary file is removed on every failure; returns false with the last error set.
bool replace_file(int dir_fd, const char* name, int old_fd, const struct stat* old,
                  const Splice* splices, int count);

} // namespace profile

#endif
