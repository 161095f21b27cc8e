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

// Writes the length lowest decimal digits of v at at, two per division, in straight-line code
// chosen by the length: one indirect jump instead of a loop whose exit depends on the value.
// A length beyond the digits of v writes leading zeros ('0' for the value 0 and length 1).
inline void WriteDecimal(char* at, uint32_t v, int32_t length) {
    char* p = at + length;
    switch (length) {
    case 10:
    case 9:
        p -= 2;
        memcpy(p, kDecimalPairs + 2 * (v % 100), 2);
        v /= 100;
        // fall through
    case 8:
    case 7:
        p -= 2;
        memcpy(p, kDecimalPairs + 2 * (v % 100), 2);
        v /= 100;
        // fall through
    case 6:
    case 5:
        p -= 2;
        memcpy(p, kDecimalPairs + 2 * (v % 100), 2);
        v /= 100;
        // fall through
    case 4:
    case 3:
        p -= 2;
        memcpy(p, kDecimalPairs + 2 * (v % 100), 2);
        v /= 100;
        // fall through
    case 2:
    case 1:
        break;
    default:
        return;
    }
    if (p - at == 2)
        memcpy(at, kDecimalPairs + 2 * v, 2);
    else if (p - at == 1)
        *at = static_cast<char>('0' + v);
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
