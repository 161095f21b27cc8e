// Digit texts of the integer conversions. Each is counted first and then written backwards
// from its end, least significant digit first, so that it can go straight to its place in
// the output. Zero has no digits.
#ifndef ORVANE_INTEGER_DIGITS_H
#define ORVANE_INTEGER_DIGITS_H

#include <stdint.h>
#include <string.h>

// "00", "01", ..., "99": two decimal digits per division.
extern const char kDecimalPairs[201];
extern const uint32_t kPowersOfTenBelow2e32[10]; // 1, 10, ..., 1e9

inline int32_t BitLength(uint32_t v) {
#if defined(__GNUC__)
    return v == 0 ? 0 : 32 - __builtin_clz(v);
#else
    int32_t n = 0;
    for (; v != 0; v >>= 1)
        ++n;
    return n;
#endif
}

inline int32_t DecimalDigitCount(uint32_t v) {
    // log10 from the bit length (1233 / 4096 is just above log10(2)), then one correction.
    int32_t guess = (BitLength(v | 1) * 1233) >> 12;
    return guess + (v >= kPowersOfTenBelow2e32[guess] ? 1 : 0);
}

inline int32_t HexDigitCount(uint32_t v) {
    return (BitLength(v) + 3) >> 2;
}

inline int32_t OctalDigitCount(uint32_t v) {
    return (BitLength(v) + 2) / 3;
}

inline char* DecimalDigitsBefore(char* end, uint32_t v) {
    char* p = end;
    while (v >= 100) {
        uint32_t q = v / 100;
        p -= 2;
        memcpy(p, kDecimalPairs + 2 * (v - q * 100), 2);
        v = q;
    }
    if (v >= 10) {
        p -= 2;
        memcpy(p, kDecimalPairs + 2 * v, 2);
    } else if (v != 0) {
        *--p = static_cast<char>('0' + v);
    }
    return p;
}

// letters is "0123456789abcdef" or "0123456789ABCDEF".
inline char* HexDigitsBefore(char* end, uint32_t v, const char* letters) {
    char* p = end;
    for (; v != 0; v >>= 4)
        *--p = letters[v & 15];
    return p;
}

inline char* OctalDigitsBefore(char* end, uint32_t v) {
    char* p = end;
    for (; v != 0; v >>= 3)
        *--p = static_cast<char>('0' + (v & 7));
    return p;
}

#endif
