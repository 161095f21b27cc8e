// Files read and written at given offsets, over whatever handles a build has, and the new file
// of an edit written through them a chunk at a time: the writers of both builds and the
// journal (profile_journal.h) share these, so that no build copies a file in its own way.
#ifndef ORVANE_POSITIONED_FILE_H
#define ORVANE_POSITIONED_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "platform/ini/profile_edit.h"

namespace profile {

// A file read at any offset.
class PositionedSource {
public:
    // Reads up to size bytes at offset; returns the count, fewer only at the end of the file
    // or on a read error (which the implementation records for its caller).
    virtual size_t ReadAt(uint64_t offset, unsigned char* buffer, size_t size) = 0;

protected:
    ~PositionedSource() = default;
};

// A file written at any offset. Each call returns false on failure, which the implementation
// records for its caller.
class PositionedTarget {
public:
    virtual bool WriteAt(uint64_t offset, const unsigned char* data, size_t size) = 0;
    // Sets the file's length.
    virtual bool Resize(uint64_t size) = 0;
    // Makes everything written so far durable.
    virtual bool Flush() = 0;

protected:
    ~PositionedTarget() = default;
};

// A positioned source read from its start, for PlanEdit.
class SequentialSource final : public ByteSource {
public:
    explicit SequentialSource(PositionedSource& source) : source_(source) {}
    size_t Read(unsigned char* buffer, size_t size) override {
        const size_t got = source_.ReadAt(at_, buffer, size);
        at_ += got;
        return got;
    }

private:
    PositionedSource& source_;
    uint64_t at_ = 0;
};

// Copies the source's bytes [from, to) to the target at *at, advancing *at; to is kToEnd for
// the rest of the source. A source that ends before to (other than kToEnd) fails the copy,
// rather than giving a shorter one.
bool CopyBytes(PositionedSource& source, uint64_t from, uint64_t to, PositionedTarget& target,
               uint64_t* at);

// The size of a file of oldSize bytes with the splices applied.
uint64_t EditedSize(const Splice* splices, int count, uint64_t oldSize);

// Rewrites a file of oldSize bytes in place with the splices applied (PlanEdit's, count > 0),
// through one chunk whatever the file's size: the bytes after each splice move to their new
// place (those that move towards the start first, from the first on, then those that move
// towards the end, from the last on, so that none is overwritten before it has moved), then
// the new pieces are written, the file is cut to its new length and flushed. file reads and
// target writes the same file; a file that grows must have its room already. Not crash-safe:
// a stop in the middle leaves the rest of the file after the first splice cut or mixed.
bool RewriteSplicesInPlace(const Splice* splices, int count, uint64_t oldSize,
                           PositionedSource& file, PositionedTarget& target);

// The new file of an edit (WriteEdited) as it goes to a target: its bytes from the old file's
// first skip bytes on (skip 0: all of it), written from the target's offset base on.
class SpliceWriter final : public EditTarget {
public:
    SpliceWriter(PositionedSource* old, PositionedTarget& target, uint64_t skip, uint64_t base)
        : old_(old), target_(target), skip_(skip), base_(base) {}

    bool CopyOld(uint64_t from, uint64_t to) override;
    bool Put(const char* data, size_t size) override;

    // How many bytes went to the target.
    uint64_t Written() const { return at_ - base_; }

private:
    PositionedSource* old_; // null when there is no old file
    PositionedTarget& target_;
    uint64_t skip_;
    uint64_t base_;
    uint64_t at_ = base_;
};

} // namespace profile

#endif
