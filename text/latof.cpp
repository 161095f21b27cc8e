// Text to double with the library's own fixed arithmetic.
#include "text/ltext.h"
#include "text/power_of_ten.h"

namespace {

inline bool is_digit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Accumulates a run of digits as value * 10 + digit in doubles. While the value stays below
// 2^53 every such double step is exact, so an integer accumulator gives the same bits; past
// that point the remaining digits take the double steps one by one.
// Fifteen digits always stay below 2^53, so they need no further check.
inline const char* accumulate(const char* s, double& value, uint32_t& count) {
    const char* const start = s;
    const char* const exact_end = s + 15;
    uint64_t u = 0;
    for (; s != exact_end && is_digit(*s); ++s)
        u = u * 10 + static_cast<uint64_t>(*s - '0');
    // Below 2^53: a signed conversion, which 32-bit x86 does without an unsigned correction.
    double v = static_cast<double>(static_cast<int64_t>(u));
    for (; is_digit(*s); ++s)
        v = v * 10.0 + static_cast<double>(*s - '0');
    count += static_cast<uint32_t>(s - start);
    value = v;
    return s;
}

} // namespace

extern "C" double ORVANE_STDCALL latof(const char* text, int32_t forcePoint) {
    const char point = forcePoint != 0 ? '.' : DecimalSeparator;
    const char* s = text;
    while (*s == ' ' || *s == '\t')
        ++s;
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    if (*s == '+')
        ++s;

    double integer = 0.0, fraction = 0.0;
    uint32_t integer_digits = 0, fraction_digits = 0;
    s = accumulate(s, integer, integer_digits);
    if (*s == point)
        s = accumulate(s + 1, fraction, fraction_digits);

    uint32_t exponent = 0; // wraps modulo 2^32 like the signed 32-bit original
    if (*s == 'e' || *s == 'E') {
        ++s;
        bool exp_negative = false;
        if (*s == '-') {
            exp_negative = true;
            ++s;
        } else if (*s == '+') {
            ++s;
        }
        for (; is_digit(*s); ++s)
            exponent = exponent * 10u + static_cast<uint32_t>(*s - '0');
        if (exp_negative)
            exponent = 0u - exponent;
    }

    double result =
        ScaleByPowerOfTen(fraction, static_cast<int32_t>(0u - fraction_digits)) + integer;
    result = ScaleByPowerOfTen(result, static_cast<int32_t>(exponent));
    return negative ? -result : result;
}
