// The parsed directive of formatted input and what its field readers share. Each reader
// (scan_number.h, scan_text.h, scan_set.h) works on the cursor of one call.
// The readers of fields that skip white space start with the cursor on the field's first
// character, which the skip has found and which is not the end of the input.
#ifndef ORVANE_SCAN_FIELDS_H
#define ORVANE_SCAN_FIELDS_H

#include <stdint.h>

#include <limits>

#include "text/scan_input.h"

struct ScanDirective {
    bool suppress;   // '*': read and checked, neither stored nor counted
    int32_t width;   // 0 when none is given; a written 0 means the same
    bool forcePoint; // '$': '.' is the decimal point of a floating-point field
    bool longSize;   // 'l': a floating-point field is stored as a double ('h' is ignored)
    char conversion;
};

// Default widths of the fields whose width 0 does not mean "no limit".
constexpr int32_t kFloatDefaultWidth = 1000;
constexpr int32_t kTextDefaultWidth = 65535;

// How a field that reads up to a delimiter ended.
enum class FieldEnd {
    Matched,         // at a delimiter or by its width
    InputEnd,        // at the end of the input, after storing at least one character
    InputEndNothing, // at the end of the input with nothing stored (suppressed fields never store)
};

// The nearest 32-bit float, rounding half to even, and infinite from the halfway point above
// the largest float on: what the IEEE conversion gives, spelled out because a C++ cast of an
// out-of-range double is undefined.
inline float NarrowToFloat(double x) {
    constexpr double kOverflow = 3.4028235677973366e38; // largest float + half its last step
    if (x >= kOverflow)
        return std::numeric_limits<float>::infinity();
    if (x <= -kOverflow)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

#endif
