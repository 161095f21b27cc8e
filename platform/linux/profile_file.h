// Opening a profile file for reading, through its journal while a whole one lies beside it
// (journal_file.h), and feeding it to a scanner in fixed chunks.
#ifndef ORVANE_PROFILE_FILE_H
#define ORVANE_PROFILE_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "platform/ini/positioned_file.h"
#include "platform/ini/profile_journal.h"
#include "platform/ini/profile_scan.h"
#include "platform/platform.h"

namespace profile {

// How many times a read is made in all while each takes longer than a journal's grace period;
// the last one's result stands.
constexpr int kReadAttempts = 4;

// A profile file open for reading: its bytes as they are, or as a whole journal beside it makes
// them while a rewrite in place is under way.
class ReadableProfile final : public PositionedSource {
public:
    // Opens the file at path (a library path, '\' or '/' separators), following a link only
    // under the rule of folder_walk.h and without blocking (a FIFO cannot hold the call).
    explicit ReadableProfile(const char* path);
    ~ReadableProfile();
    ReadableProfile(const ReadableProfile&) = delete;
    ReadableProfile& operator=(const ReadableProfile&) = delete;

    // False, with the last error set, for a file that cannot be opened, is not a regular file
    // (a folder, a device: error 5) or is larger than ORVANE_DEVICE_FILE_MAX_BYTES (error 223).
    bool Ok() const { return fd_ >= 0; }
    // Its size when it was opened.
    uint64_t Size() const { return size_; }
    size_t ReadAt(uint64_t offset, unsigned char* buffer, size_t size) override;
    // Whether everything read since the file was opened was read within a journal's grace
    // period, so that it cannot have met the file half rewritten; a read that was not is made
    // again (up to kReadAttempts in all).
    bool Settled() const;

private:
    int fd_ = -1;
    int journal_ = -1; // a whole journal of the file, or -1
    JournalHeader header_{};
    uint64_t size_ = 0;
    long long start_; // microseconds
};

// Feeds the whole file to the scanner (FeedChunks) through a chunk of its own frame: a caller
// that opened the file, whose path buffers have left the stack by then, never holds both.
template <class Scanner>
__attribute__((noinline)) void ScanProfile(ReadableProfile& file, Scanner& scanner) {
    unsigned char chunk[kChunkSize];
    uint64_t at = 0;
    const auto next = [&file, &at](unsigned char* buffer) {
        const uint64_t left = file.Size() - at;
        const size_t got = file.ReadAt(at, buffer, left < kChunkSize ? size_t(left) : kChunkSize);
        at += got;
        return got;
    };
    const size_t n = next(chunk);
    FeedChunks(chunk, n, scanner, next);
}

} // namespace profile

#endif
