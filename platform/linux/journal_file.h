// The journal of a rewrite in place (platform/ini/profile_journal.h) as a file in the folder of
// the file it is for, named after the file's inode so that every link to it in that folder
// finds it. Readers take no lock: a writer leaves a whole journal in place for a grace period
// before it writes over the file, and a reader that took longer than that, from before it
// looked for the journal to the end of its read, reads again; so a read that found no journal
// ended before any rewrite it could meet began, and one that found it reads through it.
#ifndef ORVANE_JOURNAL_FILE_H
#define ORVANE_JOURNAL_FILE_H

#include <sys/stat.h>

#include "platform/ini/profile_edit.h"
#include "platform/ini/profile_journal.h"

namespace profile {

// How long a whole journal stays beside the file before the file is written over.
constexpr int kJournalGraceMilliseconds = 25;

// Writes the name of a file beside the file with inode number ino into name (room for 32):
// prefix (at most 15 bytes) and the number in hex.
void CompanionName(const char* prefix, uint64_t ino, char* name);

// The journal's name.
void JournalName(uint64_t ino, char* name);

// The identity a journal records for a file.
FileIdentity IdentityOf(const struct stat& file);

// Whether a journal (its status) in a folder (its status) can only have been written by a user
// who may write the file, or replace it, and can be changed by no one else: only then may its
// bytes stand for the file's. A forged journal would otherwise let a reader write the file.
// The writers' lock file (writer_lock.h) is judged so too.
bool JournalTrusted(const struct stat& journal, const struct stat& file, const struct stat& folder);

// Checks the journal open as journalFd (in the folder of status folder) for the file of status
// file: true, with its header, when it is trusted and whole.
bool UsableJournal(int journalFd, const struct stat& file, const struct stat& folder,
                   JournalHeader* header);

// Under the writers' lock, before the file open as fd (status info, in folder) is planned:
// rolls a whole journal of it forward and removes any journal of it that can be removed. False,
// with the last error set, when a whole journal could not be rolled forward, or a trusted one
// may not be read by this writer (error 5).
bool RecoverJournal(int folder, int fd, const struct stat& info);

enum class Journaled { kDone, kFailed, kNoJournal };

// Rewrites the file open as fd (status info, in folder, locked, recovered) with the splices
// through a journal. kNoJournal, with the file untouched, where no trusted journal can be made
// (a folder the writer may not create in, a journal name held by someone else); kFailed with
// the last error set, the file untouched unless the journal was already whole.
Journaled RewriteThroughJournal(int folder, int fd, const struct stat& info, const Splice* splices,
                                int count);

} // namespace profile

#endif
