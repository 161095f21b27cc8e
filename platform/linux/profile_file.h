// Opening a profile file for reading and feeding it to a scanner in fixed chunks.
#ifndef ORVANE_PROFILE_FILE_H
#define ORVANE_PROFILE_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"
#include "platform/ini/profile_scan.h"

namespace profile {

// Opens the file at path (a library path, '\' or '/' separators) for reading, following a
// link only under the rule of folder_walk.h, and non-blocking so that a FIFO cannot hold the
// call; -1 with the last error set when it cannot be opened.
int OpenForReading(const char* path);

// Reads up to size bytes, retrying interruptions and short reads; returns the count (0 at the
// end of the file or on a read error).
size_t ReadFully(int fd, unsigned char* buffer, size_t size);

// The first chunk of a file that OpenForReading opened, and how much is left after it.
struct FirstChunk {
    size_t length;
    uint64_t rest;
};

// One read serves a small file: a short read of a regular file is its end, and most device
// files fit one chunk, so they cost no more system calls than a bare open, read and close.
// Only a file that fills the chunk is checked to be a regular file (a device could stream
// without end); it is then read up to the size it has now. Returns false, with the last error
// set, for a folder, a file that is not a regular one (error 5) or one larger than
// ORVANE_DEVICE_FILE_MAX_BYTES (error 223).
bool ReadFirstChunk(int fd, unsigned char* buffer, FirstChunk* first);

// Feeds the file to the scanner (FeedChunks), from a first chunk of n bytes already in buffer
// (the caller's chunk of kChunkSize) and then at most rest further bytes.
template <class Scanner>
size_t ScanChunks(int fd, unsigned char* buffer, size_t n, uint64_t rest, Scanner& scanner) {
    return FeedChunks(buffer, n, scanner, [fd, &rest](unsigned char* chunk) {
        const size_t got =
            rest == 0 ? 0 : ReadFully(fd, chunk, rest < kChunkSize ? size_t(rest) : kChunkSize);
        rest = got == 0 ? 0 : rest - got;
        return got;
    });
}

// Scans the file open as fd from its start (ReadFirstChunk, then ScanChunks) through a chunk
// of its own frame: a caller that opened the file with OpenForReading, whose path buffers
// have left the stack by then, never holds both at once.
template <class Scanner> __attribute__((noinline)) void ScanOpenFile(int fd, Scanner& scanner) {
    unsigned char chunk[kChunkSize];
    FirstChunk first;
    if (ReadFirstChunk(fd, chunk, &first))
        ScanChunks(fd, chunk, first.length, first.rest, scanner);
}

} // namespace profile

#endif
