// The floating-point layouts of formatted output: fixed, exponent and general style.
#ifndef ORVANE_FLOAT_LAYOUT_H
#define ORVANE_FLOAT_LAYOUT_H

#include <stdint.h>

#include "text/format_directive.h"

// The digit record: the value is 0.d1d2d3... * 10^pointPosition.
struct DecimalDigits {
    int32_t pointPosition;
    int32_t belowZero;
    char digits[24]; // at most 23 digit characters and a terminator
};

// Each layout writes the whole field, fill included, at out and returns the position after
// it. magnitude is not below zero (it may be negative zero); negative is the sign the engine
// took off. The layouts read leftJustify, alternate and forcePoint and consume width and
// precision.
char* LayoutExponent(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                     FormatDirective* directive, char* out);
char* LayoutFixed(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                  FormatDirective* directive, char* out);
char* LayoutGeneral(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                    FormatDirective* directive, char* out);

#endif
