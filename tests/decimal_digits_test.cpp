// The digit loop runs in integers; its digits must be those of the double loop it replaces:
// d = trunc(x), x = (x - d) * 10, each operation rounded on its own.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "decimal_digits.h"

namespace {

std::string DoubleLoopDigits(double x) {
    std::string digits;
    for (int i = 0; i < kComputedDigits; ++i) {
        const int32_t d = static_cast<int32_t>(x);
        digits += static_cast<char>('0' + d);
        x = (x - d) * 10.0;
    }
    return digits;
}

std::string GeneratedDigits(double x) {
    DecimalDigits record{};
    GenerateDigits(&record, x, kComputedDigits);
    return record.digits;
}

TEST(GenerateDigits, MatchesTheDoubleLoop) {
    // The ends of [1, 10), the binade edges, and values whose products round at a tie.
    const double edges[] = {1.0,
                            std::nextafter(1.0, 2.0),
                            std::nextafter(2.0, 1.0),
                            2.0,
                            std::nextafter(4.0, 1.0),
                            4.0,
                            std::nextafter(8.0, 1.0),
                            8.0,
                            std::nextafter(10.0, 1.0),
                            3.8000000000000003,
                            1.2345678901234567,
                            9.999999999999998,
                            5.0000000000000009,
                            0.0};
    for (double x : edges)
        EXPECT_EQ(GeneratedDigits(x), DoubleLoopDigits(x)) << x;

    // Every double in [1, 10) is as likely as any other: a random mantissa in a random binade.
    std::mt19937_64 rng(12345);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t mantissa = rng() & ((uint64_t{1} << 52) - 1);
        const uint64_t exponent = 1023 + rng() % 4;
        const uint64_t bits = exponent << 52 | mantissa;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (x >= 10)
            continue;
        ASSERT_EQ(GeneratedDigits(x), DoubleLoopDigits(x)) << std::hexfloat << x;
    }
}

TEST(GenerateDigits, CountAndCap) {
    DecimalDigits record{};
    EXPECT_EQ(GenerateDigits(&record, 1.25, 3), 3);
    EXPECT_STREQ(record.digits, "125");
    EXPECT_EQ(GenerateDigits(&record, 1.25, 0), 0);
    EXPECT_STREQ(record.digits, "");
    EXPECT_EQ(GenerateDigits(&record, 1.25, -5), 0);
    EXPECT_STREQ(record.digits, "");
    // Past the 16th digit every character is '0', and there are never more than 23.
    EXPECT_EQ(GenerateDigits(&record, 1.0 / 3 * 3 + 2.0 / 3, 40), 23);
    EXPECT_STREQ(record.digits, (DoubleLoopDigits(1.0 / 3 * 3 + 2.0 / 3) + "0000000").c_str());
    EXPECT_EQ(GenerateDigits(&record, 0.0, 23), 23);
    EXPECT_STREQ(record.digits, "00000000000000000000000");
}

} // namespace
