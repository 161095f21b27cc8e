/*
 * Stores the new bytes of an edit in a journal, checks such a journal, and copies its payload over
 * the file. The payload is the new file from the first splice on, and the header in front of it
 * holds its place, its length, the file's identity and two sums. WriteJournal fills in the header
 * after the payload, ReadJournal accepts a journal only if all of these agree, and ApplyJournal
 * relies on the header it gets. JournaledFile reads the edited content by joining the old file's
 * start to the payload.
 */
#include "platform/ini/profile_journal.h"

#include "platform/ini/profile_scan.h"

namespace profile {

namespace {

constexpr unsigned char kMagic[8] = {'o', 'r', 'v', 'j', 'r', 'n', 'l', '1'};
constexpr uint64_t kSumStart = 14695981039346656037u;
constexpr size_t kSumOffset = 40;
constexpr size_t kHeaderSumOffset = 56;

// Takes the sum so far, so data fed in chunks of any size gives the same result as in one call.
// The constants and the order of the steps are part of the journal's format.
uint64_t AddToSum(uint64_t sum, const unsigned char* data, size_t size) {
    for (size_t i = 0; i < size; ++i)
        sum = (sum ^ data[i]) * 1099511628211u;
    return sum;
}

// Lowest byte first whatever the machine's own order: 0x0102 is stored as 02 01 and six zeros.
// Get64 reads it back.
void Put64(unsigned char* out, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t Get64(const unsigned char* in) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

// Passes writes on to the journal, adding the payload's bytes to a sum on the way. The new
// file is written in order, so the sum is that of the payload as it lies in the journal.
class SummingTarget final : public PositionedTarget {
public:
    explicit SummingTarget(PositionedTarget& journal) : journal_(journal) {}
    bool WriteAt(uint64_t offset, const unsigned char* data, size_t size) override {
        sum = AddToSum(sum, data, size);
        return journal_.WriteAt(offset, data, size);
    }
    bool Resize(uint64_t size) override { return journal_.Resize(size); }
    bool Flush() override { return journal_.Flush(); }

    uint64_t sum = kSumStart;

private:
    PositionedTarget& journal_;
};

// The payload as a source: the journal's bytes after the header.
class Payload final : public PositionedSource {
public:
    explicit Payload(PositionedSource& journal) : journal_(journal) {}
    size_t ReadAt(uint64_t offset, unsigned char* buffer, size_t size) override {
        return journal_.ReadAt(kJournalHeaderSize + offset, buffer, size);
    }

private:
    PositionedSource& journal_;
};

} // namespace

bool WriteJournal(const Splice* splices, int count, PositionedSource& old, FileIdentity file,
                  PositionedTarget& journal, JournalHeader* header) {
    SummingTarget summing(journal);
    // The base leaves room for the header, and the skip leaves out the unchanged start. For a
    // 100-byte file and a splice [40, 50) with 14 new bytes, the payload is 14 + 50 = 64 bytes,
    // with from 40.
    SpliceWriter writer(&old, summing, splices[0].from, kJournalHeaderSize);
    if (!WriteEdited(splices, count, true, writer))
        return false;
    *header = JournalHeader{splices[0].from, writer.Written(), file, summing.sum};
    unsigned char bytes[kJournalHeaderSize] = {};
    for (size_t i = 0; i < sizeof kMagic; ++i)
        bytes[i] = kMagic[i];
    Put64(bytes + 8, header->from);
    Put64(bytes + 16, header->length);
    Put64(bytes + 24, header->file.volume);
    Put64(bytes + 32, header->file.index);
    Put64(bytes + kSumOffset, header->sum);
    // Covers bytes 0 to 55, including the zeros at 48 to 55, so it has to be computed after the
    // other fields are in place.
    Put64(bytes + kHeaderSumOffset, AddToSum(kSumStart, bytes, kHeaderSumOffset));
    return journal.WriteAt(0, bytes, sizeof bytes) && journal.Flush();
}

// Leaves *header untouched unless the whole journal passes.
bool ReadJournal(PositionedSource& journal, uint64_t journalSize, FileIdentity file,
                 JournalHeader* header) {
    unsigned char bytes[kJournalHeaderSize];
    if (journalSize < kJournalHeaderSize ||
        journal.ReadAt(0, bytes, sizeof bytes) != sizeof bytes ||
        Get64(bytes + kHeaderSumOffset) != AddToSum(kSumStart, bytes, kHeaderSumOffset))
        return false;
    for (size_t i = 0; i < sizeof kMagic; ++i)
        if (bytes[i] != kMagic[i])
            return false;
    const JournalHeader read{Get64(bytes + 8), Get64(bytes + 16),
                             FileIdentity{Get64(bytes + 24), Get64(bytes + 32)},
                             Get64(bytes + kSumOffset)};
    // The length must match exactly, so a journal with a cut or overlong payload is refused. The
    // last test keeps from + length from overflowing, which ApplyJournal and its Resize depend on.
    if (read.file.volume != file.volume || read.file.index != file.index ||
        read.length != journalSize - kJournalHeaderSize || read.from > ~read.length)
        return false;
    unsigned char chunk[kChunkSize];
    uint64_t sum = kSumStart;
    for (uint64_t at = 0; at < read.length;) {
        const uint64_t left = read.length - at;
        const size_t want = left < kChunkSize ? static_cast<size_t>(left) : kChunkSize;
        const size_t got = journal.ReadAt(kJournalHeaderSize + at, chunk, want);
        if (got == 0)
            return false;
        sum = AddToSum(sum, chunk, got);
        at += got;
    }
    if (sum != read.sum)
        return false;
    *header = read;
    return true;
}

// Only reads the journal and writes from header.from on, so a run that stopped midway can be
// repeated from the same journal with the same result. The length is set after the copy, which
// drops what is left of a longer old file.
bool ApplyJournal(PositionedSource& journal, const JournalHeader& header, PositionedTarget& file) {
    Payload payload(journal);
    uint64_t at = header.from;
    return CopyBytes(payload, 0, header.length, file, &at) &&
           file.Resize(header.from + header.length) && file.Flush();
}

size_t JournaledFile::ReadAt(uint64_t offset, unsigned char* buffer, size_t size) {
    size_t done = 0;
    if (offset < header_.from) {
        const uint64_t before = header_.from - offset;
        const size_t want = before < size ? static_cast<size_t>(before) : size;
        done = file_.ReadAt(offset, buffer, want);
        // A short read from the file ends the call here, as payload bytes placed after a gap would
        // land at the wrong offsets.
        if (done < want)
            return done;
    }
    const uint64_t at = offset + done;
    if (done == size || at >= Size())
        return done;
    const uint64_t left = Size() - at;
    const size_t want = left < size - done ? static_cast<size_t>(left) : size - done;
    // With from 100, a read of 30 bytes at 90 takes 10 from the file and the other 20, if Size()
    // allows, from the payload's start.
    return done + journal_.ReadAt(kJournalHeaderSize + (at - header_.from), buffer + done, want);
}

} // namespace profile
