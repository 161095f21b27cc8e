// Pieces of the floating-point layouts: the point character, the exponent-style precision and
// digit count, and the test for finite values.
#ifndef ORVANE_FLOAT_FIELD_H
#define ORVANE_FLOAT_FIELD_H

#include <stdint.h>

#include "text/float_layout.h"
#include "text/power_of_ten.h"

inline char PointCharacter(const FormatDirective* directive) {
    return directive->forcePoint ? '.' : DecimalSeparator;
}

// A negative precision (a '*' argument, or the general style's precision 0) lays out as
// precision 0 in the exponent style: the one leading digit.
inline int32_t ExponentPrecision(const FormatDirective* directive) {
    return directive->precision < 0 ? 0 : directive->precision;
}

// p + 1 digits within the cap of 23; beyond 16 places no rounding happens either way.
inline int32_t ExponentDigitCount(int32_t p) {
    return p < 23 ? p + 1 : 23;
}

// False for infinities and NaNs, whose digits would mean nothing.
inline bool IsFiniteValue(double x) {
    return x - x == 0.0;
}

#endif
