// The input side of formatted input: one cursor over the input text and the character
// classes that the readers test.
//
// A read takes the byte under the cursor as a signed 8-bit value and moves past it; at the
// terminator it gives the end marker -1 and stays, and a byte 0xFF also gives -1 but is
// consumed. A character that was read and did not fit is pushed back unless it is the end
// marker. Reading and pushing back leaves the cursor where it was, so the readers look at the
// byte under the cursor and move past it only when they keep it; where they stop at a byte they
// do not keep, StopHere() settles the one difference: a byte 0xFF stays consumed.
//
// Nothing looks past the terminator, so a call costs what it consumes, whatever the length of
// the rest of the input.
#ifndef ORVANE_SCAN_INPUT_H
#define ORVANE_SCAN_INPUT_H

#include <stdint.h>

struct ScanCursor {
    const unsigned char* next;

    unsigned Peek() const { return *next; }
    void StopHere() { next += *next == 0xFF; }
};

// The bytes that read as the end marker: the terminator, and 0xFF.
constexpr bool IsEndByte(unsigned b) {
    return static_cast<uint8_t>(b + 1) <= 1u;
}

// White space of formatted input: 0x09 to 0x0D and the space. Bytes 0x80 to 0xFF are in no
// class.
constexpr bool IsScanSpace(unsigned b) {
    return b == ' ' || b - 0x09 < 5u;
}

// The bytes that end an 's' field: white space and the end of the input.
struct StopTable {
    bool stops[256];
};

constexpr StopTable MakeStopTable() {
    StopTable t{};
    for (unsigned b = 0; b < 256; ++b)
        t.stops[b] = IsScanSpace(b) || IsEndByte(b);
    return t;
}

inline constexpr StopTable kStringStops = MakeStopTable();

inline bool EndsString(unsigned b) {
    return kStringStops.stops[b];
}

#endif
