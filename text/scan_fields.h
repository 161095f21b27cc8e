// What the field readers of formatted input share. Each reader
// (scan_number.h, scan_text.h, scan_set.h) works on the cursor of one call.
// The readers of fields that skip white space start with the cursor on the field's first
// character, which the skip has found and which is not the end of the input.
#ifndef ORVANE_SCAN_FIELDS_H
#define ORVANE_SCAN_FIELDS_H

#include <stdint.h>

#include <limits>

#include "text/directive_grammar.h"
#include "text/scan_input.h"

// How a field that reads up to a delimiter ended.
enum class FieldEnd {
    kMatched,         // at a delimiter or by its width
    kInputEnd,        // at the end of the input, after storing at least one character
    kInputEndNothing, // at the end of the input with nothing stored (suppressed fields never store)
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
