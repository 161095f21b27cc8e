// The one reader of numbers: the digits and the exponent of latof and of the floating-point
// fields of formatted input here, on the integer half (base/integer_reader.h) that also reads
// the integers of latol/latoi, of the integer fields of formatted input and of the platform
// layer's profile integer reader. What differs between those callers is a parameter: the
// leading bytes skipped, the signs taken, the base prefixes, and a width budget that every
// character of a formatted-input field costs (NoLimit for the others, which compiles to the
// unbudgeted loops).
//
// The reader looks at bytes only and never past the first one that does not fit, so it reads
// no further than the number. Where formatted input reads a character ahead and pushes it back
// (a byte 0xFF is consumed there), its field readers settle that themselves.
#ifndef ORVANE_NUMBER_READER_H
#define ORVANE_NUMBER_READER_H

#include <stddef.h>
#include <stdint.h>

#include "base/integer_reader.h"
#include "text/power_of_ten.h"

// A run of decimal digits as value * 10.0 + digit in doubles, each digit costing one of the
// budget. Fifteen digits stay below 2^53, where every such double step is exact, so they
// accumulate in an integer with the same result; any further digits take the double steps one
// by one. Adds the number of digits to count (32 bits that wrap; scaling counts modulo 512).
template <typename Budget>
ORVANE_ALWAYS_INLINE const unsigned char* ReadDecimalRun(const unsigned char* p, Budget& budget,
                                                         double& value, uint32_t& count) {
    const size_t exact = budget.Cap(15);
    size_t n = 0;
    uint64_t u = 0;
    for (unsigned d; n < exact && (d = p[n] - unsigned{'0'}) < 10u; ++n)
        u = u * 10u + d;
    double v = static_cast<double>(static_cast<int64_t>(u)); // below 2^53: a signed conversion
    if (n == 15)
        for (unsigned d; budget.Allows(n) && (d = p[n] - unsigned{'0'}) < 10u; ++n)
            v = v * 10.0 + static_cast<double>(d);
    budget.Spend(n);
    count += static_cast<uint32_t>(n);
    value = v;
    return p + n;
}

// The parts of a decimal number as read.
struct DecimalParts {
    bool negative;
    double integer, fraction;
    uint32_t integerDigits, fractionDigits;
    bool exponentMark;   // an 'e' or 'E' was read
    bool exponentDigits; // a digit of the exponent was read
    uint32_t exponent;   // 32-bit arithmetic that wraps

    // ScaleByPowerOfTen(ScaleByPowerOfTen(fraction, -fraction digits) + integer, exponent),
    // negated after a '-'.
    double Value() const {
        double x = ScaleByPowerOfTen(fraction, static_cast<int32_t>(0u - fractionDigits));
        x = ScaleByPowerOfTen(x + integer, static_cast<int32_t>(exponent));
        return negative ? -x : x;
    }
};

// A decimal number: blanks and sign under the rules, integer digits, the point and fraction
// digits, and an exponent ('e' or 'E', an optional '-' or '+', digits). Every character costs
// one of the budget, and the number ends where that is spent. Returns the end of what was read.
template <typename Budget>
ORVANE_ALWAYS_INLINE const unsigned char* ReadDecimal(const unsigned char* p, NumberRules rules,
                                                      char point, Budget& budget, DecimalParts& n) {
    n.integer = n.fraction = 0.0;
    n.integerDigits = n.fractionDigits = 0;
    n.exponentMark = n.exponentDigits = false;
    n.exponent = 0;
    p = SkipBlanks(p, rules.blanks);
    p = ReadSign(p, rules.signs, budget, n.negative);
    if (budget.Spent())
        return p;
    p = ReadDecimalRun(p, budget, n.integer, n.integerDigits);
    if (budget.Spent())
        return p;
    if (*p == static_cast<unsigned char>(point)) {
        ++p;
        if (!budget.Take())
            return p;
        p = ReadDecimalRun(p, budget, n.fraction, n.fractionDigits);
        if (budget.Spent())
            return p;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        n.exponentMark = true;
        if (!budget.Take())
            return p;
        const bool negative = *p == '-';
        if (negative || *p == '+') {
            ++p;
            if (!budget.Take())
                return p;
        }
        const unsigned char* const digits = p;
        p = ReadDigitRun<10>(p, budget, n.exponent);
        n.exponentDigits = p != digits;
        if (negative)
            n.exponent = 0u - n.exponent;
    }
    return p;
}

#endif
