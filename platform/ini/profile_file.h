// Opening a profile file for reading and feeding it to a scanner in fixed chunks.
#ifndef ORVANE_PROFILE_FILE_H
#define ORVANE_PROFILE_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

namespace profile {

constexpr size_t kChunkSize = 4096;

// The Windows error code for a failed call that set errno; path is the native path the call
// was about, used to tell a missing file (2) from a missing folder (3).
DWORD windows_error(int error, const char* path);

// Opens a file for reading, non-blocking so that a FIFO cannot hold the call; -1 with the last
// error set when it cannot be opened.
int open_for_reading(const char* native_path);

// Reads up to size bytes, retrying interruptions and short reads; returns the count (0 at the
// end of the file or on a read error).
size_t read_fully(int fd, unsigned char* buffer, size_t size);

// The first chunk of a file that open_for_reading opened, and how much is left after it.
struct FirstChunk {
    size_t length;
    uint64_t rest;
};

// One read serves a small file: a short read of a regular file is its end, and most device
// files fit one chunk, so they cost no more system calls than a bare open, read and close.
// Only a file that fills the chunk is checked to be a regular file (a device could stream
// without end); it is then read up to the size it has now. Returns false, with the last error
// set, for a folder or a file that is not a regular one.
bool read_first_chunk(int fd, unsigned char* buffer, FirstChunk* first);

inline bool has_byte_order_mark(const unsigned char* data, size_t size) {
    return size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
}

// Feeds the file to the scanner, from a first chunk of n bytes already in buffer (the
// caller's chunk of kChunkSize) and then at most rest further bytes, after skipping a UTF-8
// byte order mark. Returns the length of the mark (0 or 3).
template <class Scanner>
size_t scan_chunks(int fd, unsigned char* buffer, size_t n, uint64_t rest, Scanner& scanner) {
    const size_t mark = has_byte_order_mark(buffer, n) ? 3 : 0;
    scanner.start_at(mark);
    size_t skip = mark;
    while (n > 0) {
        if (!scanner.feed(buffer + skip, n - skip))
            return mark;
        skip = 0;
        n = rest == 0 ? 0 : read_fully(fd, buffer, rest < kChunkSize ? size_t(rest) : kChunkSize);
        rest = n == 0 ? 0 : rest - n;
    }
    scanner.finish();
    return mark;
}

// Reads the whole file from its start and feeds it to the scanner (see scan_chunks).
template <class Scanner> size_t scan_file(int fd, unsigned char* buffer, Scanner& scanner) {
    return scan_chunks(fd, buffer, read_fully(fd, buffer, kChunkSize), UINT64_MAX, scanner);
}

} // namespace profile

#endif
