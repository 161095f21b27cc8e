// One parsed directive of formatted output.
#ifndef ORVANE_FORMAT_DIRECTIVE_H
#define ORVANE_FORMAT_DIRECTIVE_H

#include <stdint.h>

struct FormatDirective {
    int32_t leftJustify; // count of '-' flags: fill after the text
    int32_t plusSign;    // count of '+' flags
    int32_t spaceSign;   // count of ' ' flags
    int32_t alternate;   // count of '#' flags
    int32_t forcePoint;  // count of '$' flags: '.' as the decimal point
    int32_t zeroPad;     // one '0' right after the flags
    int32_t width;       // working counter once the conversion writes
    int32_t precision;   // -1 when none is given; then the effective precision, a counter
    int32_t longSize;    // one 'l': accepted, no effect
    char conversion;
};

#endif
