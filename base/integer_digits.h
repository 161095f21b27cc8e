// The digit texts of 32-bit integers, decimal, hexadecimal and octal: each is counted first and
// then written straight into its place, built in registers a word at a time. The one integer
// writer of the library: the formatted output, the composed names of device files and the
// platform layer's key names use it. The tables are in integer_digits.cpp.
#ifndef ORVANE_BASE_INTEGER_DIGITS_H
#define ORVANE_BASE_INTEGER_DIGITS_H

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

// The number of decimal digits of v; 0 has none.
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

// The four decimal digits of x (below 10000) as four characters, the first in the lowest byte,
// computed in lanes of one 32-bit word: x / 100 and x % 100 in two 16-bit lanes, then each
// lane split into tens and units in its two bytes. (x * 5243) >> 19 is x / 100 below 43699 and
// (y * 103) >> 10 is y / 10 below 179, so no lane carries into the next. Plain equivalent: the
// bytes '0' + x / 1000, '0' + x / 100 % 10, '0' + x / 10 % 10, '0' + x % 10.
inline uint32_t FourDigitText(uint32_t x) {
    const uint32_t hundreds = (x * 5243) >> 19;
    const uint32_t pairs = hundreds | (x - hundreds * 100) << 16;
    const uint32_t tens = ((pairs * 103) >> 10) & 0x000F000Fu;
    return (tens | (pairs - tens * 10) << 8) | 0x30303030u;
}

// The last n (0 to 4) of the four characters in text, the first in the lowest byte, stored at
// at as four single bytes that overlap for n below 4, so that every such n is one case.
// Plain equivalent: for each i below n, at[i] = byte 4 - n + i of text.
inline void StoreLastOfFour(char* at, uint32_t text, int32_t n) {
    if (n <= 0)
        return;
    const uint32_t last = text >> ((8 * (4 - n)) & 31); // byte i: character i of the field
    at[0] = static_cast<char>(last);
    at[(n - 1) / 2] = static_cast<char>(last >> (8 * ((n - 1) / 2)));
    at[n / 2] = static_cast<char>(last >> (8 * (n / 2)));
    at[n - 1] = static_cast<char>(last >> (8 * (n - 1)));
}

// The last n (5 to 8) of the eight characters in text, the first in the lowest byte, stored at
// at as two overlapping words. Plain equivalent: for each i below n, at[i] = byte 8 - n + i.
inline void StoreLastOfEight(char* at, uint64_t text, int32_t n) {
    const uint32_t head = static_cast<uint32_t>(text >> (8 * (8 - n)));
    const uint32_t tail = static_cast<uint32_t>(text >> 32);
    memcpy(at, &head, 4);
    memcpy(at + n - 4, &tail, 4);
}

// Writes the length lowest decimal digits of v at at (length 0 to 10); a length beyond the
// digits of v writes leading zeros ('0' for the value 0 and length 1). The digits are built in
// registers and stored straight into the field, in three classes of length (up to 4, up to 8,
// 9 and 10) rather than ten; nothing is stored outside the field. A length of at most 4 or 8
// means that v is below 10^4 or 10^8.
inline void WriteDecimal(char* at, uint32_t v, int32_t length) {
    if (length <= 4) {
        StoreLastOfFour(at, FourDigitText(v), length);
        return;
    }
    const uint32_t top = v / 100000000; // 0 to 42: the places 10 and 9
    const uint32_t low = v - top * 100000000;
    const uint32_t high4 = low / 10000;
    const uint64_t eight = FourDigitText(high4) | uint64_t{FourDigitText(low - high4 * 10000)}
                                                      << 32;
    if (length <= 8) {
        StoreLastOfEight(at, eight, length);
        return;
    }
    // Places 10 and 9 for a length of 10; for 9, place 9 and a byte that the eight overwrite.
    const uint32_t pair =
        static_cast<uint32_t>(static_cast<unsigned char>(kDecimalPairs[2 * top])) |
        static_cast<uint32_t>(static_cast<unsigned char>(kDecimalPairs[2 * top + 1])) << 8;
    const uint16_t lead = static_cast<uint16_t>(pair >> (8 * (10 - length)));
    memcpy(at, &lead, 2);
    memcpy(at + length - 8, &eight, 8);
}

// The decimal digits of v, zero as "0"; returns the position after them.
inline char* WriteBareDecimal(char* out, uint32_t v) {
    // v | 1 has as many digits as v (powers of ten are even) and makes zero one digit long.
    int32_t length = DecimalDigitCount(v | 1);
    WriteDecimal(out, v, length);
    return out + length;
}

// The four hexadecimal digits of the 16-bit x as four characters, the first in the lowest
// byte: the nibbles spread one to a byte, then 0 to 9 become '0' to '9' and 10 to 15 letters
// (letterStep is 'a' - '9' - 1, or 'A' - '9' - 1 for capitals). Plain equivalent: the bytes
// letters[x >> 12], letters[x >> 8 & 15], letters[x >> 4 & 15], letters[x & 15].
inline uint32_t FourHexDigitText(uint32_t x, uint32_t letterStep) {
    uint32_t nibbles = (x | x << 8) & 0x00FF00FFu;    // bytes 0 and 2: x & 0xFF, x >> 8
    nibbles = (nibbles | nibbles << 4) & 0x0F0F0F0Fu; // byte k: nibble k
    nibbles = __builtin_bswap32(nibbles);             // the most significant nibble first
    const uint32_t isLetter = ((nibbles + 0x06060606u) >> 4) & 0x01010101u;
    return nibbles + 0x30303030u + isLetter * letterStep;
}

// The letter steps of FourHexDigitText.
constexpr uint32_t kSmallHexLetters = 'a' - '9' - 1;
constexpr uint32_t kCapitalHexLetters = 'A' - '9' - 1;

// The length lowest hexadecimal digits of v at at (length 0 to 8), built and stored like the
// decimal ones; letterStep is kSmallHexLetters or kCapitalHexLetters.
inline void WriteHex(char* at, uint32_t v, int32_t length, uint32_t letterStep) {
    const uint32_t low = FourHexDigitText(v & 0xFFFFu, letterStep);
    if (length <= 4) {
        StoreLastOfFour(at, low, length);
        return;
    }
    StoreLastOfEight(at, FourHexDigitText(v >> 16, letterStep) | uint64_t{low} << 32, length);
}

// The length lowest octal digits of v at at (a length beyond the digits gives leading zeros).
inline void WriteOctal(char* at, uint32_t v, int32_t length) {
    for (int32_t i = length - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + (v & 7));
        v >>= 3;
    }
}

#endif
