// Pieces shared by the floating-point layouts: the point character, space fill, and the field
// written for infinities and NaNs.
#ifndef ORVANE_FLOAT_FIELD_H
#define ORVANE_FLOAT_FIELD_H

#include <stdint.h>
#include <string.h>

#include "text/float_layout.h"
#include "text/power_of_ten.h"

inline char PointCharacter(const FormatDirective* directive) {
    return directive->forcePoint ? '.' : DecimalSeparator;
}

// Runs of one character. Short runs, the usual ones, take two overlapping stores; lengths are
// 64-bit so that no width or precision overflows them.
inline char* WriteRun(char* out, int64_t n, char c) {
    if (n <= 0)
        return out;
    const uint64_t eight = 0x0101010101010101ull * static_cast<unsigned char>(c);
    if (n >= 8) {
        char* end = out + n;
        for (; out + 8 <= end; out += 8)
            memcpy(out, &eight, 8);
        memcpy(end - 8, &eight, 8);
        return end;
    }
    if (n >= 4) {
        const uint32_t four = static_cast<uint32_t>(eight);
        memcpy(out, &four, 4);
        memcpy(out + n - 4, &four, 4);
        return out + n;
    }
    out[0] = c;
    out[n / 2] = c;
    out[n - 1] = c;
    return out + n;
}

inline char* WriteSpaces(char* out, int64_t n) {
    return WriteRun(out, n, ' ');
}
inline char* WriteZeros(char* out, int64_t n) {
    return WriteRun(out, n, '0');
}

// Copies n digit characters (at most 23) with overlapping stores of 8, 4 or 1 bytes.
inline char* CopyDigits(char* out, const char* digits, int32_t n) {
    if (n >= 8) {
        uint64_t a, b, c;
        memcpy(&a, digits, 8);
        memcpy(&c, digits + n - 8, 8);
        if (n > 16) {
            memcpy(&b, digits + 8, 8);
            memcpy(out + 8, &b, 8);
        }
        memcpy(out, &a, 8);
        memcpy(out + n - 8, &c, 8);
        return out + n;
    }
    if (n >= 4) {
        uint32_t a, c;
        memcpy(&a, digits, 4);
        memcpy(&c, digits + n - 4, 4);
        memcpy(out, &a, 4);
        memcpy(out + n - 4, &c, 4);
        return out + n;
    }
    if (n > 0) {
        const char a = digits[0], b = digits[n / 2], c = digits[n - 1];
        out[0] = a;
        out[n / 2] = b;
        out[n - 1] = c;
        return out + n;
    }
    return out;
}

// A negative precision (a '*' argument, or the general style's precision 0) lays out as
// precision 0 in the exponent style: the one leading digit.
inline int32_t ExponentPrecision(const FormatDirective* directive) {
    return directive->precision < 0 ? 0 : directive->precision;
}

// P + 1 digits within the cap of 23; beyond 16 places no rounding happens either way.
inline int32_t ExponentDigitCount(int32_t P) {
    return P < 23 ? P + 1 : 23;
}

// The exponent-style field of the m prepared digits with P fraction digits, fill included.
char* WriteExponentField(DecimalDigits* record, int32_t m, int32_t P, char conversion,
                         int32_t negative, const FormatDirective* directive, char* out);

// False for infinities and NaNs, whose digits would mean nothing.
inline bool IsFiniteValue(double x) {
    return x - x == 0.0;
}

// "inf", "-inf" or "nan" ("INF", "-INF", "NAN" for 'E' and 'G') in the field's width, spaces
// before it or, under '-', after it. The precision and '#' play no part.
char* LayoutNonFinite(double magnitude, char conversion, int32_t negative,
                      const FormatDirective* directive, char* out);

#endif
