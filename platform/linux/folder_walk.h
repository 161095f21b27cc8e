// Finding the folder of a file without being steered by links. Every step is taken on a
// descriptor of the folder reached so far, so that no name is looked up twice, and a link is
// followed only where its owner could have written the target itself: the link belongs to the
// caller (effective user) or to the owner of the folder that holds it, the kernel's rule for
// protected links applied everywhere.
#ifndef ORVANE_FOLDER_WALK_H
#define ORVANE_FOLDER_WALK_H

#include "platform/platform.h"

namespace platform {

// Room for a file name (NAME_MAX) and its terminator.
constexpr int kNameCapacity = 256;

// A file as a folder descriptor and a name in it.
struct FileInFolder {
    int folder = -1;          // opened with O_PATH; the caller closes it
    char name[kNameCapacity]; // empty when the path names a folder
    bool throughLink = false; // a link led here, whose target may not exist
    int linksLeft = 40;       // as the kernel, at most 40 links per lookup
};

// Opens the folder of path, a library path ('\' or '/' separators): the part before its last
// separator, or the current folder; the last part becomes file->name unexamined. Fails with
// the last error set: 87 for a null path, 206 for one too long, 3 for a missing folder on the
// way or a file used as one, 5 for a folder that may not be searched or a link refused.
bool OpenFolderOf(const char* path, FileInFolder* file);

// Opens path (a library path) with flags in one call that refuses a link anywhere on the
// way, the common case of OpenFolderOf and an open of its name together; -1 when that fails
// for any reason (a link on the way, a missing file), the careful walk then deciding.
int OpenWithoutLinks(const char* path, int flags);

// Opens the file name (a name, or "." for the folder itself) in the folder of path as
// OpenWithoutLinks opens path.
int OpenBesideWithoutLinks(const char* path, const char* name, int flags);

// Whether anything of the name name lies in the folder of path: a quicker question than an
// open, for names that are seldom there.
bool ExistsBeside(const char* path, const char* name);

// When file->name turned out to be a link (an open with O_NOFOLLOW failed with ELOOP): checks
// the link under the rule above and replaces file by the file it names, in that file's folder.
// Fails as OpenFolderOf, with file->folder closed.
bool FollowLink(FileInFolder* file);

} // namespace platform

#endif
