// Opening a profile file for reading and feeding it to a scanner in fixed chunks.
#ifndef ORVANE_PROFILE_FILE_H
#define ORVANE_PROFILE_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "platform.h"

namespace profile {

constexpr size_t kChunkSize = 4096;

// The Windows error code for a failed call that set errno; path is the native path the call
// was about, used to tell a missing file (2) from a missing folder (3).
DWORD windows_error(int error, const char* path);

// Opens a regular file for reading; -1 with the last error set otherwise (a folder gives 5).
int open_for_reading(const char* native_path);

// Reads up to size bytes, retrying interruptions and short reads; returns the count (0 at the
// end of the file or on a read error).
size_t read_fully(int fd, unsigned char* buffer, size_t size);

inline bool has_byte_order_mark(const unsigned char* data, size_t size) {
    return size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
}

// Reads the file from its start and feeds it to the scanner after skipping a UTF-8 byte order
// mark. Returns the length of the mark (0 or 3); buffer is the caller's chunk of kChunkSize.
template <class Scanner> size_t scan_file(int fd, unsigned char* buffer, Scanner& scanner) {
    size_t n = read_fully(fd, buffer, kChunkSize);
    const size_t mark = has_byte_order_mark(buffer, n) ? 3 : 0;
    scanner.start_at(mark);
    size_t skip = mark;
    while (n > 0) {
        if (!scanner.feed(buffer + skip, n - skip))
            return mark;
        skip = 0;
        n = read_fully(fd, buffer, kChunkSize);
    }
    scanner.finish();
    return mark;
}

} // namespace profile

#endif
