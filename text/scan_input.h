// The input side of formatted input: a cursor that reads one character value at a time and
// can step back, and the character classes the readers test.
#ifndef ORVANE_SCAN_INPUT_H
#define ORVANE_SCAN_INPUT_H

#include <stdint.h>

// What a read gives at the end of the input. A byte 0xFF reads as the same value.
constexpr int kEndMarker = -1;

// Reading never looks past the terminator, so the cost of a call follows the characters it
// consumes, never the length of the input.
struct ScanCursor {
    const char* next;

    // The byte under the cursor as a signed 8-bit value, and the cursor moves past it; at the
    // terminator the end marker, and the cursor stays.
    int Read() {
        const signed char byte = static_cast<signed char>(*next);
        if (byte == 0)
            return kEndMarker;
        ++next;
        return byte;
    }

    // Only ever called for a character that was read and is not the end marker.
    void PushBack() { --next; }
};

// Character value to digit value in base 16 ('0'-'9', 'a'-'f', 'A'-'F'); 16 for every other
// character, the negative values (bytes 0x80 to 0xFF and the end marker) included.
struct DigitTable {
    uint8_t value[256];
};

constexpr DigitTable MakeDigitTable() {
    DigitTable t{};
    for (int i = 0; i < 256; ++i)
        t.value[i] = 16;
    for (int i = 0; i < 10; ++i)
        t.value['0' + i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        t.value['a' + i] = static_cast<uint8_t>(10 + i);
        t.value['A' + i] = static_cast<uint8_t>(10 + i);
    }
    return t;
}

inline constexpr DigitTable ScanDigits = MakeDigitTable();

inline unsigned DigitValue(int c) {
    return ScanDigits.value[static_cast<uint8_t>(c)];
}

inline bool IsDecimalDigit(int c) {
    return static_cast<unsigned>(c - '0') < 10u;
}

// White space of formatted input: 0x09 to 0x0D and the space; negative values are in no class.
inline bool IsScanSpace(int c) {
    return c == ' ' || static_cast<unsigned>(c - 0x09) < 5u;
}

#endif
