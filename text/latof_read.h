// How latof reads a text, with where the number ends: latof itself, and the tool's report of a
// number that the reader stops in, take it from here, so that both read alike.
#ifndef ORVANE_LATOF_READ_H
#define ORVANE_LATOF_READ_H

#include <stdint.h>

#include "text/number_reader.h"

// Spaces and tabs, an optional '-' then an optional '+', digits, the point ('.' when forcePoint
// is nonzero, else the module's separator) and digits, an exponent. Fills n and returns the end
// of what was read.
inline const char* ReadLatofNumber(const char* text, int32_t forcePoint, DecimalParts& n) {
    constexpr NumberRules kRules{Blanks::kSpaceTab, Signs::kMinusThenPlus, false};
    NoLimit budget;
    const unsigned char* start = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end =
        ReadDecimal(start, kRules, forcePoint != 0 ? '.' : DecimalSeparator, budget, n);
    return text + (end - start);
}

#endif
