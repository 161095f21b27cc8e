// Digit texts of the integer conversions, built backwards from the least significant digit
// into the end of a scratch space. Zero has no digits. Each returns the first digit.
#ifndef ORVANE_INTEGER_DIGITS_H
#define ORVANE_INTEGER_DIGITS_H

#include <stdint.h>
#include <string.h>

// "00", "01", ..., "99": two decimal digits per division.
extern const char kDecimalPairs[201];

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
