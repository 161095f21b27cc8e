// The floating-point layouts of formatted output: fixed, exponent and general style.
#ifndef ORVANE_FLOAT_LAYOUT_H
#define ORVANE_FLOAT_LAYOUT_H

#include <stdint.h>

#include "text/directive_grammar.h"

// By default 32-bit x86 passes doubles on the stack and returns them through the x87 unit, a
// store and a reload each way; between the library's own functions they go in SSE registers.
#if defined(__i386__) && defined(__GNUC__) && !defined(__clang__)
#define ORVANE_SSE_DOUBLES __attribute__((sseregparm))
#else
#define ORVANE_SSE_DOUBLES
#endif

// The digit record: the value is 0.d1d2d3... * 10^pointPosition.
struct DecimalDigits {
    int32_t pointPosition;
    char digits[24]; // at most 23 digit characters and a terminator
};

// Each layout writes the whole field, fill included, at out and returns the position after
// it. magnitude is not below zero (it may be negative zero); negative is the sign the engine
// took off. The layouts read leftJustify, alternate, forcePoint, width and precision.
ORVANE_SSE_DOUBLES char* LayoutExponent(DecimalDigits* record, double magnitude, char conversion,
                                        int32_t negative, const FormatDirective* directive,
                                        char* out);
ORVANE_SSE_DOUBLES char* LayoutFixed(DecimalDigits* record, double magnitude, char conversion,
                                     int32_t negative, const FormatDirective* directive, char* out);
ORVANE_SSE_DOUBLES char* LayoutGeneral(DecimalDigits* record, double magnitude, char conversion,
                                       int32_t negative, const FormatDirective* directive,
                                       char* out);

#endif
