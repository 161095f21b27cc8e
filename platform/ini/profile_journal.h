// The journal that makes a rewrite in place crash-safe where a file cannot be replaced whole
// (more than one link, a folder or an owner that rules out a replacing file, attributes a copy
// cannot carry). Before any byte of the file changes, the new bytes from the first changed one
// on go to a journal beside it, with where they go, the file they belong to and a checksum,
// and are made durable; only then are they written over the file, which is cut to its new
// length and flushed, and the journal removed. A kill at any moment leaves either no whole
// journal, and the file untouched, or a whole one, whose bytes give the new file however far
// the rewrite had come: the next writer rolls it forward (ApplyJournal) under its lock, and a
// reader meanwhile reads the file through it (JournaledFile). Rolling forward again is
// harmless, so a kill during recovery is recovered the same way.
//
// The format, little-endian, kJournalHeaderSize bytes of header and then the payload:
//   0  "orvjrnl1"                  8  from: where the payload goes
//   16 length of the payload       24 volume, 32 index: the identity of the file it is for
//   40 checksum of the payload     48 zero
//   56 checksum of bytes 0 to 55
// A journal is whole when its size is kJournalHeaderSize + length, both checksums match and it
// names the file at hand; anything else (a torn journal, an empty one, one for a file that
// was replaced since) is no journal at all. The checksum is 64-bit FNV-1a.
#ifndef ORVANE_PROFILE_JOURNAL_H
#define ORVANE_PROFILE_JOURNAL_H

#include <stddef.h>
#include <stdint.h>

#include "platform/ini/positioned_file.h"
#include "platform/ini/profile_edit.h"

namespace profile {

constexpr size_t kJournalHeaderSize = 64;

// What tells one file from every other: on Linux its device and inode numbers, on Windows its
// volume serial number and file index.
struct FileIdentity {
    uint64_t volume;
    uint64_t index;
};

struct JournalHeader {
    uint64_t from;   // where the payload goes in the file
    uint64_t length; // its length; the new file ends with it
    FileIdentity file;
    uint64_t sum; // checksum of the payload
};

// Writes the journal of an edit of the old file (splices from PlanEdit, count > 0) to the
// empty journal: the payload (the new file's bytes from splices[0].from on), then the header,
// then Flush. The journal is whole once this returns true; the caller then makes its name
// durable where the platform needs that (a flush of the folder on Linux).
bool WriteJournal(const Splice* splices, int count, PositionedSource& old, FileIdentity file,
                  PositionedTarget& journal, JournalHeader* header);

// Checks a journal of journalSize bytes for the file: true, with its header, only when it is
// whole (see above). Reads the whole payload to check its sum.
bool ReadJournal(PositionedSource& journal, uint64_t journalSize, FileIdentity file,
                 JournalHeader* header);

// Rolls a whole journal forward: writes its payload over the file at header.from, cuts the
// file to header.from + header.length and flushes it. The caller holds the writers' lock and
// removes (or empties) the journal only after this returned true.
bool ApplyJournal(PositionedSource& journal, const JournalHeader& header, PositionedTarget& file);

// The file as a whole journal makes it, whatever part of the rewrite has reached the file:
// its bytes before header.from, then the payload. For readers, who must not see the file half
// rewritten.
class JournaledFile final : public PositionedSource {
public:
    JournaledFile(PositionedSource& file, PositionedSource& journal, const JournalHeader& header)
        : file_(file), journal_(journal), header_(header) {}

    size_t ReadAt(uint64_t offset, unsigned char* buffer, size_t size) override;

    // The new file's size.
    uint64_t Size() const { return header_.from + header_.length; }

private:
    PositionedSource& file_;
    PositionedSource& journal_;
    JournalHeader header_;
};

} // namespace profile

#endif
