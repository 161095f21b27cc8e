// Digit texts of the integer conversions. Each is counted first and then written least
// significant digit first straight into its place in the output. Zero has no digits.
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
    auto pair = [&p, &v]() {
        p -= 2;
        memcpy(p, kDecimalPairs + 2 * (v % 100), 2);
        v /= 100;
    };
    switch (length) {
    case 10:
        pair();
        // fall through
    case 8:
        pair();
        // fall through
    case 6:
        pair();
        // fall through
    case 4:
        pair();
        // fall through
    case 2:
        pair();
        return;
    case 9:
        pair();
        // fall through
    case 7:
        pair();
        // fall through
    case 5:
        pair();
        // fall through
    case 3:
        pair();
        // fall through
    case 1:
        *--p = static_cast<char>('0' + v);
        return;
    }
}

// The length lowest hexadecimal digits of v at at, straight-line code chosen by the length
// (at most 8). letters is "0123456789abcdef" or "0123456789ABCDEF".
inline void WriteHex(char* at, uint32_t v, int32_t length, const char* letters) {
    switch (length) {
    case 8:
        at[7] = letters[v & 15];
        v >>= 4;
        // fall through
    case 7:
        at[6] = letters[v & 15];
        v >>= 4;
        // fall through
    case 6:
        at[5] = letters[v & 15];
        v >>= 4;
        // fall through
    case 5:
        at[4] = letters[v & 15];
        v >>= 4;
        // fall through
    case 4:
        at[3] = letters[v & 15];
        v >>= 4;
        // fall through
    case 3:
        at[2] = letters[v & 15];
        v >>= 4;
        // fall through
    case 2:
        at[1] = letters[v & 15];
        v >>= 4;
        // fall through
    case 1:
        at[0] = letters[v & 15];
    }
}

// The length lowest octal digits of v at at (a length beyond the digits gives leading zeros).
inline void WriteOctal(char* at, uint32_t v, int32_t length) {
    for (int32_t i = length - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + (v & 7));
        v >>= 3;
    }
}

#endif
