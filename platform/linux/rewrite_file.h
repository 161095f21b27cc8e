// Putting an edited profile file in place of the old one without changing who may read or
// write it.
#ifndef ORVANE_REWRITE_FILE_H
#define ORVANE_REWRITE_FILE_H

#include <sys/stat.h>

#include "platform/ini/profile_edit.h"

namespace profile {

// Writes ".STEM." for the file name into out (platform::kNameCapacity bytes), the start of the
// names of the files beside it (temporary files, the writers' lock file): the whole name, or
// where it is too long for those names its first bytes and a hash of all of it. Returns the
// length written; at least 16 bytes of room are left.
size_t CompanionStem(const char* name, char* out);

// Writes the old file (open for reading and writing as oldFd, locked, with the status old)
// with the splices applied. Where it can, it writes a temporary file in the folder (the
// writer's own name for it, so that one a killed writer left is replaced, not searched for), gives
// it the old file's owner, group, mode and extended attributes (ACLs among them), flushes it and
// renames it over name, so that a crash leaves the old or the new file whole. Where that
// cannot keep all of these, the file has more than one link (where the kernel protects hard
// links, so that no one can have planted one), or the folder is not writable, it rewrites the
// file in place from the first changed byte, keeping its inode. Returns false
// with the last error set.
bool PutEdited(int folder, const char* name, int oldFd, const struct stat& old,
               const Splice* splices, int count);

// Writes a file that does not exist yet, with the usual permissions: a file without a name,
// linked as name unless name appeared meanwhile (where the file system has no such files, a
// temporary file renamed so). Returns 1 when written, 0 when name exists now (the
// caller edits that file instead), -1 on failure with the last error set.
int PutNew(int folder, const char* name, const Splice* splices, int count);

} // namespace profile

#endif
