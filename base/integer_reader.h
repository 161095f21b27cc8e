// The integer half of the library's one number reader (text/number_reader.h adds the decimal
// half): the leading bytes skipped, the signs taken, the base prefixes and the digit runs, under
// a width budget that every character of a formatted-input field costs (NoLimit for the other
// callers, which compiles to the unbudgeted loops). The integers of latol/latoi, of the integer
// fields of formatted input and of the platform layer's profile integer reader are read here.
#ifndef ORVANE_BASE_INTEGER_READER_H
#define ORVANE_BASE_INTEGER_READER_H

#include <stddef.h>
#include <stdint.h>

#include "base/characters.h"
#include "base/compiler.h"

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

#endif
