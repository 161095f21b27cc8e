// latof, latol/latoi, ScaleByPowerOfTen: every result to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "text/ltext.h"
#include "text/power_of_ten.h"
#include "tests/support.h"

namespace {

constexpr double kFloatMax = 3.4028234663852886e38;

// latof exactly as its steps read: every digit a double multiply and add, every factor of the
// scaling its own rounded product.
double LatofReference(const char* s, bool force) {
    const char point = force ? '.' : DecimalSeparator;
    while (*s == ' ' || *s == '\t')
        ++s;
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    // A separate test, not an else of the '-' check, so "-+12.5" reads as -12.5. In "+-5" the '-'
    // comes too late, no digit follows and the result is 0.
    if (*s == '+')
        ++s;
    double integer = 0.0, fraction = 0.0;
    int32_t k = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        integer = integer * 10.0 + static_cast<double>(*s - '0');
    if (*s == point)
        for (++s; *s >= '0' && *s <= '9'; ++s, ++k)
            fraction = fraction * 10.0 + static_cast<double>(*s - '0');
    // Unsigned, so a long exponent wraps by definition instead of overflowing: 4294967297 becomes
    // 1.
    uint32_t e = 0;
    if (*s == 'e' || *s == 'E') {
        ++s;
        bool negativeExponent = false;
        if (*s == '-') {
            negativeExponent = true;
            ++s;
        } else if (*s == '+') {
            ++s;
        }
        for (; *s >= '0' && *s <= '9'; ++s)
            e = e * 10u + static_cast<uint32_t>(*s - '0');
        if (negativeExponent)
            e = 0u - e;
    }
    // The fraction is scaled by its digit count before the exponent applies. For "4.35e2", 35 is
    // scaled by -2, 4 is added and the sum is scaled by 2, giving 434.99999999999994. Merging the
    // two scalings would round differently.
    const double r =
        ScaleByPowerOfTen(ScaleByPowerOfTen(fraction, -k) + integer, static_cast<int32_t>(e));
    // Negating last gives "-" the result -0.0.
    return negative ? -r : r;
}

struct AtofCase {
    std::string text;
    int32_t force;
    double expected;
};

TEST(Latof, ExactBitsForEveryCase) {
    const std::string zeros511(511, '0');
    // The 40-digit case has neither fraction digits nor an exponent, so both scalings get 0 and
    // the value stays above kFloatMax, unlike "1e39". With 511 zeros and a 1 after the point, the
    // digit count is 512, which reduces to 0 and leaves 1.0.
    const AtofCase cases[] = {
        {"  \t-+12.5xyz", 1, -12.5},
        {"+-5", 1, 0.0},
        {"- 5", 1, -0.0},
        {"5.", 1, 5.0},
        {".5", 1, 0.5},
        {"5.e2", 1, 500.0},
        {"1e", 1, 1.0},
        {"1e+", 1, 1.0},
        {"0x10", 1, 0.0},
        {"1,5", 1, 1.0},
        {"", 1, 0.0},
        {"-", 1, -0.0},
        {"\n5", 1, 0.0}, // only spaces and tabs are skipped
        // Not always the nearest double: digits accumulate, then factor-by-factor scaling.
        {"0.3", 1, 0.30000000000000004},
        {"4.35e2", 1, 434.99999999999994},
        {"0.7e3", 1, 700.0000000000001},
        {"9.87e4", 1, 98699.99999999999},
        {"3e-5", 1, 3.0000000000000008e-05},
        // Limited to the float range whenever the exponent is not 0.
        {"1e39", 1, kFloatMax},
        {"-1e39", 1, -kFloatMax},
        {"1e308", 1, kFloatMax},
        {"1" + std::string(39, '0'), 1, 9.999999999999998e38},
        // Exponents and fraction-digit counts modulo 512.
        {"1e512", 1, 1.0},
        {"1e-512", 1, 1.0},
        {"1e513", 1, 10.0},
        {"0." + zeros511 + "1", 1, 1.0},
        {"1e4294967297", 1, 10.0}, // the exponent wraps in 32 bits
        // Force 0 reads the fraction after the module's separator, which is '.'.
        {"2.25", 0, 2.25},
        // Past 2^53 the digits continue in double steps: ...992 * 10 + 3 rounds to even.
        {"9007199254740993", 1, 9007199254740992.0},
    };
    for (const auto& c : cases) {
        const double got = latof(c.text.c_str(), c.force);
        EXPECT_EQ(Bits(got), Bits(c.expected))
            << "latof(\"" << c.text << "\", " << c.force << ") = " << got;
    }
}

TEST(Latof, DigitsBeyondTheExactRangeMatchStepByStepDoubles) {
    // These digit runs exceed 2^53, where a double no longer holds every integer, so the rounding
    // of each step shows in the result.
    const char* texts[] = {"98765432109876543210", "1.00000000000000000000001",
                           "0.99999999999999999999", "31415926535897932384626433.8327950288"};
    for (const char* t : texts)
        EXPECT_EQ(Bits(latof(t, 1)), Bits(LatofReference(t, true))) << t;
}

TEST(ScaleByPowerOfTen, ZeroExponentReturnsArgumentUnchanged) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ScaleByPowerOfTen(inf, 0), inf);
    EXPECT_EQ(Bits(ScaleByPowerOfTen(1e300, 0)), Bits(1e300));
    EXPECT_EQ(ScaleByPowerOfTen(inf, 1), kFloatMax);
    EXPECT_EQ(ScaleByPowerOfTen(-inf, -1), -kFloatMax);
    EXPECT_EQ(ScaleByPowerOfTen(1.0, 512), 1.0);
    // Only an exponent of exactly 0 skips the limit; 512 multiplies by nothing yet still clamps.
    EXPECT_EQ(ScaleByPowerOfTen(1e300, 512), kFloatMax); // only limited
    EXPECT_EQ(ScaleByPowerOfTen(2.0, INT32_MIN), 2.0);   // magnitude 2^31, modulo 512 is 0
    EXPECT_TRUE(std::isnan(ScaleByPowerOfTen(std::nan(""), 3)));
    // Factors from the smallest power up, each product rounded: 3 * 0.1 then * 1e-4.
    EXPECT_EQ(Bits(ScaleByPowerOfTen(3.0, -5)), Bits(3.0 * 0.1 * 1e-4));
}

TEST(Latol, WrapsModulo2To32AndStopsAtTheFirstNonDigit) {
    // 99999999999 less 23 times 2^32 is 1215752191. Unlike latof, a '+' is not accepted, so "+5"
    // gives 0.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"4294967296", 0},
        {"99999999999", 1215752191},
        {" -12x", -12},
        {"- 3", 0},
        {"12 3", 12},
        {"+5", 0},
        {"", 0},
        {"\t\t7", 7},
        {"0012", 12},
        {"-0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(latol(c.text), c.expected) << c.text;
        EXPECT_EQ(latoi(c.text), c.expected) << c.text;
    }
}

TEST(Lstrlower, OnlyCapitalLettersChange) {
    // \x40 and \x5B are the neighbours of 'A' and 'Z', and \xC4 lies above ASCII, so an off-by-one
    // range or a locale-aware conversion would show.
    char text[] = "AbCxYZ\x40\x5B\xC4z";
    EXPECT_EQ(lstrlower(text), text);
    EXPECT_STREQ(text, "abcxyz\x40\x5B\xC4z");
    char empty[] = "";
    EXPECT_STREQ(lstrlower(empty), "");
}

TEST(Lstrncpyt, CopiesAtMostNAndTerminates) {
    char dest[8];
    std::memset(dest, '#', sizeof dest);
    EXPECT_EQ(lstrncpyt(dest, "abcdef", 3), dest);
    // Five bytes are compared so that the '#' after the terminator proves nothing was written past
    // n + 1.
    EXPECT_EQ(std::string(dest, 5), std::string("abc\0#", 5));
    EXPECT_STREQ(lstrncpyt(dest, "ab", 3), "ab");
    EXPECT_STREQ(lstrncpyt(dest, "ab", 0), "");
    // A negative count has no room for the terminator: nothing is written.
    std::memset(dest, '#', sizeof dest);
    lstrncpyt(dest, "ab", -1);
    lstrncpyt(dest, "ab", INT32_MIN);
    EXPECT_EQ(dest[0], '#');
}

TEST(Latof, RandomTextsMatchTheStepByStepArithmetic) {
    // The state must not be zero, because the shifts and xors below would then yield zero forever.
    uint64_t state = 0x9E3779B97F4A7C15u; // fixed seed: the same texts on every run
    auto next = [&state](uint32_t bound) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state % bound);
    };
    // The longest text takes 57 bytes: sign, 24 digits, point, 24 digits, 'e', exponent sign, 4
    // digits and terminator. Raising a bound below means checking this size.
    char text[96];
    for (int n = 0; n < 200000; ++n) {
        char* p = text;
        if (next(4) == 0)
            *p++ = '-';
        // The length is drawn once, before the loop, since the body advances the same generator.
        for (uint32_t i = 0, len = next(25); i < len; ++i)
            *p++ = static_cast<char>('0' + next(10));
        if (next(3) != 0) {
            *p++ = '.';
            for (uint32_t i = 0, len = next(25); i < len; ++i)
                *p++ = static_cast<char>('0' + next(10));
        }
        if (next(3) == 0) {
            *p++ = next(2) ? 'e' : 'E';
            if (next(2))
                *p++ = next(2) ? '-' : '+';
            // Up to four digits reach 9999, well past the point where exponents repeat modulo 512;
            // no digits at all leaves a bare 'e'.
            for (uint32_t i = 0, len = next(5); i < len; ++i)
                *p++ = static_cast<char>('0' + next(10));
        }
        *p = '\0';
        // ASSERT stops at the first mismatch rather than reporting up to 200000 of them.
        ASSERT_EQ(Bits(latof(text, 1)), Bits(LatofReference(text, true))) << text;
    }
}

} // namespace
