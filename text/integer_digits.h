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

// Writes the length lowest decimal digits of v at at (length 0 to 10); a length beyond the
// digits of v writes leading zeros ('0' for the value 0 and length 1). All ten places are built
// in a scratch of their own, the same work for every value, and then moved with two
// overlapping copies of a size class: three classes of length to predict instead of ten, and
// nothing stored outside the field.
inline void WriteDecimal(char* at, uint32_t v, int32_t length) {
    char digits[16];
    for (int k = 14; k >= 6; k -= 2) {
        memcpy(digits + k, kDecimalPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    const char* first = digits + 16 - length;
    if (length >= 8) {
        memcpy(at, first, 8);
        memcpy(at + length - 8, first + length - 8, 8);
    } else if (length >= 4) {
        memcpy(at, first, 4);
        memcpy(at + length - 4, first + length - 4, 4);
    } else if (length > 0) {
        at[0] = first[0];
        at[length / 2] = first[length / 2];
        at[length - 1] = first[length - 1];
    }
}

// The length lowest hexadecimal digits of v at at (length 0 to 8), built and moved like the
// decimal ones. letters is "0123456789abcdef" or "0123456789ABCDEF".
inline void WriteHex(char* at, uint32_t v, int32_t length, const char* letters) {
    char digits[8];
    for (int k = 7; k >= 0; --k, v >>= 4)
        digits[k] = letters[v & 15];
    const char* first = digits + 8 - length;
    if (length >= 4) {
        memcpy(at, first, 4);
        memcpy(at + length - 4, first + length - 4, 4);
    } else if (length > 0) {
        at[0] = first[0];
        at[length / 2] = first[length / 2];
        at[length - 1] = first[length - 1];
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
