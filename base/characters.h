// The character tests and the case fold that the text functions and the platform layer share:
// bytes only, no locale, and bytes 0x80 to 0xFF in no class.
#ifndef ORVANE_BASE_CHARACTERS_H
#define ORVANE_BASE_CHARACTERS_H

#include <stdint.h>

// '0' to '9' only; bytes 0x80 to 0xFF are no digits, whatever the locale says.
constexpr bool IsDecimalDigit(unsigned char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Byte to digit value in base 16 ('0'-'9', 'a'-'f', 'A'-'F'); 16 for every other byte, bytes
// 0x80 to 0xFF included.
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

inline constexpr DigitTable kDigitValues = MakeDigitTable();

inline unsigned DigitValue(unsigned b) {
    return kDigitValues.value[b];
}

// 'a' to 'z' as 'A' to 'Z', every other byte as it is: the caseless comparison and order of
// names, with no locale.
constexpr unsigned char FoldCase(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

#endif
