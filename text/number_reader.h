// The one reader of numbers: the digits and the exponent of latof and of the floating-point
// fields of formatted input, and the integers of latol/latoi, of the integer fields of
// formatted input and of the platform layer's profile integer reader. What differs between
// those callers is a parameter: the leading bytes skipped, the signs taken, the base prefixes,
// and a width budget that every character of a formatted-input field costs (NoLimit for the
// others, which compiles to the unbudgeted loops).
//
// The reader looks at bytes only and never past the first one that does not fit, so it reads
// no further than the number. Where formatted input reads a character ahead and pushes it back
// (a byte 0xFF is consumed there), its field readers settle that themselves.
#ifndef ORVANE_NUMBER_READER_H
#define ORVANE_NUMBER_READER_H

#include <stddef.h>
#include <stdint.h>

#include "text/digits.h"
#include "text/power_of_ten.h"

// Budgets: how many more characters the number may take.

// No limit: the number ends only at a byte that does not fit.
struct NoLimit {
    static constexpr size_t Cap(size_t wanted) { return wanted; }
    static constexpr bool Allows(size_t) { return true; }
    static constexpr void Spend(size_t) {}
    // Takes one character; false when that was the last one.
    static constexpr bool Take() { return true; }
    static constexpr bool Spent() { return false; }
};

// The width of a formatted-input field, above 0 on entry. A field's width is at most 2^32 - 1
// characters, so 32 bits hold it, also on 32-bit targets, where wider counters cost two
// registers each.
struct WidthBudget {
    uint32_t left;

    size_t Cap(size_t wanted) const { return left < wanted ? left : wanted; }
    bool Allows(size_t taken) const { return taken < left; }
    void Spend(size_t taken) { left -= static_cast<uint32_t>(taken); }
    bool Take() { return --left != 0; }
    bool Spent() const { return left == 0; }
};

// Which leading bytes are skipped before the number.
enum class Blanks {
    kNone,      // formatted input has skipped its white space already
    kSpaceTab,  // latof, latol: the space and the tab only
    kUpToSpace, // the profile integer reader: every byte from 0x01 to 0x20
};

// Which signs are taken.
enum class Signs {
    kNone,          // the integer fields of formatted input in bases 8 and 16
    kMinus,         // latol and decimal integer fields: a '+' is no sign, so "+5" reads nothing
    kMinusThenPlus, // latof: an optional '-', then an optional '+' ("-+5" is -5, "+-5" nothing)
    kMinusOrPlus,   // floating-point fields of formatted input, the profile integer reader
};

struct NumberRules {
    Blanks blanks;
    Signs signs;
    bool basePrefixes; // 0x, 0o and 0b choose base 16, 8 or 2 (the profile integer reader)
};

ORVANE_ALWAYS_INLINE const unsigned char* SkipBlanks(const unsigned char* p, Blanks blanks) {
    if (blanks == Blanks::kSpaceTab)
        while (*p == ' ' || *p == '\t')
            ++p;
    else if (blanks == Blanks::kUpToSpace)
        while (*p != '\0' && *p <= ' ')
            ++p;
    return p;
}

// The sign under the rules; each sign taken costs one of the budget. Sets negative for a '-'.
template <typename Budget>
ORVANE_ALWAYS_INLINE const unsigned char* ReadSign(const unsigned char* p, Signs signs,
                                                   Budget& budget, bool& negative) {
    negative = false;
    if (signs == Signs::kNone)
        return p;
    if (*p == '-' || (signs == Signs::kMinusOrPlus && *p == '+')) {
        negative = *p == '-';
        budget.Take();
        ++p;
    }
    if (signs == Signs::kMinusThenPlus && *p == '+' && !budget.Spent()) {
        budget.Take();
        ++p;
    }
    return p;
}

// The value of a digit of the base, or at least the base for any other byte.
template <unsigned kBase> ORVANE_ALWAYS_INLINE unsigned DigitOfBase(unsigned b) {
    return kBase == 10 ? b - unsigned{'0'} : DigitValue(b);
}

// A run of digits of the base as value * base + digit in 32 bits that wrap. Each digit costs
// one of the budget, and the run ends when that is spent. Returns the end of the run.
template <unsigned kBase, typename Budget>
ORVANE_ALWAYS_INLINE const unsigned char* ReadDigitRun(const unsigned char* p, Budget& budget,
                                                       uint32_t& value) {
    uint32_t v = 0; // unsigned, so that the wrap-around modulo 2^32 is defined
    for (unsigned d; (d = DigitOfBase<kBase>(*p)) < kBase;) {
        v = v * kBase + d;
        ++p;
        if (!budget.Take())
            break;
    }
    value = v;
    return p;
}

// A signed integer: blanks, sign, base prefix (when the rules take them) and digits of the
// base, in 32 bits that wrap, negated after a '-'. Sets digits to whether a digit was read;
// returns the end of the digits (or of what came before when there were none). The budget
// counts the digits only.
template <typename Budget>
ORVANE_ALWAYS_INLINE const unsigned char* ReadInteger(const unsigned char* p, NumberRules rules,
                                                      unsigned base, Budget budget, uint32_t& value,
                                                      bool& digits) {
    p = SkipBlanks(p, rules.blanks);
    bool negative;
    NoLimit signCost; // the sign of an integer costs no width
    p = ReadSign(p, rules.signs, signCost, negative);
    if (rules.basePrefixes && p[0] == '0' && (p[1] == 'x' || p[1] == 'o' || p[1] == 'b')) {
        base = p[1] == 'x' ? 16 : p[1] == 'o' ? 8 : 2;
        p += 2;
    }
    const unsigned char* const start = p;
    uint32_t v;
    if (base == 10)
        p = ReadDigitRun<10>(p, budget, v);
    else if (base == 16)
        p = ReadDigitRun<16>(p, budget, v);
    else if (rules.basePrefixes && base == 2) // only a prefix chooses base 2
        p = ReadDigitRun<2>(p, budget, v);
    else
        p = ReadDigitRun<8>(p, budget, v);
    digits = p != start;
    value = negative ? 0u - v : v;
    return p;
}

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
