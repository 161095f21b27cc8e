// The lossless edit of a profile file, the same on every build: one pass over the old bytes
// decides which of them give way to which new ones (only the key's line changes, or one line
// or one section is added, or the deleted lines go), and the new file is the old one with
// those splices applied. No file handling here: the old file comes through a ByteSource and
// the new one goes to an EditTarget, so each build brings its own files.
#ifndef ORVANE_PROFILE_EDIT_H
#define ORVANE_PROFILE_EDIT_H

#include <stddef.h>
#include <stdint.h>

namespace profile {

// Most splices that one edit makes.
constexpr int kMaxSplices = 2;

struct Piece {
    const char* data;
    size_t size;
};

// The old bytes [from, to) give way to the pieces, in order. Pieces point into the caller's
// section, key and value texts and into constants.
struct Splice {
    uint64_t from;
    uint64_t to;
    Piece pieces[10];
    int count;

    void Add(const char* data, size_t size) { pieces[count++] = Piece{data, size}; }
};

// The old file, read from its start.
class ByteSource {
public:
    // Reads up to size further bytes; returns the count, 0 at the end (or on a read error).
    virtual size_t Read(unsigned char* buffer, size_t size) = 0;

protected:
    ~ByteSource() = default;
};

// Plans the write of WritePrivateProfileStringA (texts that keep the write rule of
// write_rule.h; key null deletes the section, value null the key) into at most kMaxSplices
// splices, sorted and apart, over the old file of size bytes (source null for a missing file).
// Returns their count, 0 when the write changes nothing.
int PlanEdit(ByteSource* source, uint64_t size, const char* section, const char* key,
             const char* value, Splice* splices);

// Where the new file goes.
class EditTarget {
public:
    // Copies the old file's bytes [from, to); to is kToEnd for the rest of the file. A file
    // that ends before to is an error (it changed under the edit): a shorter copy is refused.
    virtual bool CopyOld(uint64_t from, uint64_t to) = 0;
    virtual bool Put(const char* data, size_t size) = 0;

protected:
    ~EditTarget() = default;
};

constexpr uint64_t kToEnd = ~static_cast<uint64_t>(0);

// Writes the new file: the old bytes (none when hasOld is false) with the splices applied.
// Returns false as soon as the target fails.
bool WriteEdited(const Splice* splices, int count, bool hasOld, EditTarget& target);

} // namespace profile

#endif
