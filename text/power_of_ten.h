// Powers of ten as products of table entries, shared by the parsers and the formatters.
#ifndef ORVANE_POWER_OF_TEN_H
#define ORVANE_POWER_OF_TEN_H

#include <stdint.h>

struct PowerTables {
    double positive[9];   // 10^(2^k), k = 0..8
    double reciprocal[9]; // 10^-(2^k), k = 0..8
};

// The library's name for the shared tables, as the interface describes them.
// NOLINTNEXTLINE(readability-identifier-naming)
inline constexpr PowerTables PowersOfTen = {
    {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256},
    {1e-1, 1e-2, 1e-4, 1e-8, 1e-16, 1e-32, 1e-64, 1e-128, 1e-256},
};

// The decimal point of the parsers and formatters unless '.' is forced. Nothing changes it.
// Named, like PowersOfTen, as the interface describes it.
inline constexpr char DecimalSeparator = '.'; // NOLINT(readability-identifier-naming)

// The largest finite 32-bit float, held as a double.
inline constexpr double kFloatLimit = 3.4028234663852886e38;

// For each table entry the pair {1.0, entry}, indexed by one bit of the exponent: a skipped
// factor becomes a multiplication by 1.0, which is exact and gives the same bits, and the
// choice is a load rather than a branch on the exponent's bits (compilers turn a conditional
// select of a double into such a branch).
struct ScaleFactorPairs {
    double positive[9][2];
    double reciprocal[9][2];
};

constexpr ScaleFactorPairs MakeScaleFactorPairs() {
    ScaleFactorPairs p{};
    for (int k = 0; k < 9; ++k) {
        p.positive[k][0] = 1.0;
        p.positive[k][1] = PowersOfTen.positive[k];
        p.reciprocal[k][0] = 1.0;
        p.reciprocal[k][1] = PowersOfTen.reciprocal[k];
    }
    return p;
}

inline constexpr ScaleFactorPairs kScaleFactors = MakeScaleFactorPairs();

// x * 10^n, the factors applied from the smallest power up, each product rounded on its own.
// The magnitude of n counts modulo 512. For n != 0 the result is limited to the float range
// (infinities included; a NaN passes); for n == 0 x comes back untouched.
inline double ScaleByPowerOfTen(double x, int32_t n) {
    if (n == 0)
        return x;
    uint32_t m = (n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n)) & 0x1FFu;
    const double(*pairs)[2] = n < 0 ? kScaleFactors.reciprocal : kScaleFactors.positive;
    for (int k = 0; m != 0; ++k, m >>= 1)
        x *= pairs[k][m & 1u];
    if (x < -kFloatLimit)
        x = -kFloatLimit;
    else if (x > kFloatLimit)
        x = kFloatLimit;
    return x;
}

#endif
