// Decimal digits of a double for the floating-point layouts: normalisation into [1, 10) by the
// power-of-ten tables, rounding by half a unit of a decimal place, and the truncating digit loop.
// Every step is one IEEE double operation rounded on its own, so every build gives the same
// digits.
#ifndef ORVANE_DECIMAL_DIGITS_H
#define ORVANE_DECIMAL_DIGITS_H

#include <stdint.h>

#include "text/float_layout.h"

// At most 23 digit characters; digits after the 16th are always '0'.
constexpr int32_t kMaxDigitCharacters = 23;
constexpr int32_t kComputedDigits = 16;

// x (not below zero) scaled into [1, 10); the decimal exponent is added to pointPosition.
// Zero is returned unchanged.
double NormaliseDecimal(DecimalDigits* record, double x);

// x plus half a unit of the decimal place `place` (0 to 16); other places and zero are left.
double RoundAtPlace(double x, int32_t place);

// Writes min(count, 23) digit characters of x (expected in [0, 10)) and the terminator;
// returns the number written.
int32_t GenerateDigits(DecimalDigits* record, double x, int32_t count);

// The first count significant digits of x, rounded at the last; returns the digit count.
int32_t PrepareExponentDigits(DecimalDigits* record, double x, int32_t count);

// The rest of PrepareExponentDigits for an x that NormaliseDecimal has just left (its shift
// already in pointPosition): rounding, the second normalisation and the digits.
int32_t ExponentDigitsOfNormalised(DecimalDigits* record, double x, int32_t count);

// The digits of x rounded to `places` decimal places; returns the digit count.
int32_t PrepareFixedDigits(DecimalDigits* record, double x, int32_t places);

#endif
