// The digit loop runs in integers and the normalisation picks its steps from thresholds; both
// must give exactly what the step-by-step double arithmetic gives.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "text/float_digits.h"
#include "text/power_of_ten.h"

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
    // Outside [0, 10), which no normalisation leaves, the digits are still digits.
    EXPECT_EQ(GenerateDigits(&record, 0.5, 3), 3);
    EXPECT_STREQ(record.digits, "050");
    for (double x : {12.5, -3.0, HUGE_VAL, std::nan("")}) {
        GenerateDigits(&record, x, 4);
        EXPECT_STREQ(record.digits, "0000") << x;
    }
}

// The normalisation step by step: each test once, in this order, on the value the steps before
// it left.
double CascadeNormalise(double x, int32_t* pointPosition) {
    const double* t = PowersOfTen.positive;
    const double* r = PowersOfTen.reciprocal;
    if (x == 0)
        return x;
    if (x >= 1) {
        for (int k = 8; k >= 1; --k) {
            if (x >= t[k]) {
                x = x * r[k];
                *pointPosition += 1 << k;
            }
        }
        if (x >= t[0]) {
            x = r[0] * x;
            *pointPosition += 1;
        }
    } else {
        for (int k = 8; k >= 0; --k) {
            if (x <= r[k]) {
                x = x * t[k];
                *pointPosition -= 1 << k;
            }
        }
        if (x < 1) {
            x = x * 10.0;
            *pointPosition -= 1;
        }
    }
    return x;
}

double FromBits(uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

uint64_t ToBits(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

void ExpectSameNormalisation(double x) {
    DecimalDigits record{};
    record.pointPosition = 1;
    int32_t expectedPosition = 1;
    const double expected = CascadeNormalise(x, &expectedPosition);
    const double got = NormaliseDecimal(&record, x);
    ASSERT_EQ(ToBits(got), ToBits(expected)) << std::hexfloat << x;
    ASSERT_EQ(record.pointPosition, expectedPosition) << std::hexfloat << x;
}

TEST(NormaliseDecimal, MatchesTheCascade) {
    // Where the steps change: a few units either side of every power of ten, the smallest and
    // largest doubles, and the values that normalise to exactly 10.
    for (int e = -330; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        if (p == 0)
            continue;
        for (int d = -4; d <= 4; ++d) {
            if (d >= 0 || ToBits(p) >= static_cast<uint64_t>(-d)) // stays a positive double
                ExpectSameNormalisation(FromBits(ToBits(p) + static_cast<uint64_t>(d)));
        }
    }
    const double specials[] = {0.0,  DBL_MIN, DBL_MAX,           DBL_TRUE_MIN,      1.0,     10.0,
                               1e28, 1e60,    99.99999999999999, 9999999999.999998, 0.99999, 0.375};
    for (double x : specials)
        ExpectSameNormalisation(x);

    // Every finite positive double as likely as any other, and values of every magnitude.
    std::mt19937_64 rng(2026);
    for (int i = 0; i < 300000; ++i) {
        const double x = FromBits(rng() >> 1);
        if (std::isfinite(x))
            ExpectSameNormalisation(x);
    }
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-20, 25);
    for (int i = 0; i < 300000; ++i)
        ExpectSameNormalisation(mantissa(rng) * std::pow(10.0, exponent(rng)));
}

// Half a unit of the place as the product 0.5 * 1e-16 * 1e-8 * 1e-4 * 1e-2 * 1e-1 of the factors
// the binary digits of the place select, largest first, taken at run time; the smallest
// positive double adds nothing to it. No rounding outside the places 0 to 16, nor of zero.
TEST(RoundAtPlace, HalfUnitOfEachPlace) {
    for (int32_t place = 0; place <= 16; ++place) {
        volatile double c = 0.5;
        for (int k = 4; k >= 0; --k) {
            if (place & (1 << k))
                c = c * PowersOfTen.reciprocal[k];
        }
        EXPECT_EQ(ToBits(RoundAtPlace(DBL_TRUE_MIN, place)), ToBits(c)) << place;
    }
    EXPECT_EQ(RoundAtPlace(1.0, 6), 1.0000005);
    EXPECT_EQ(RoundAtPlace(1.0, -1), 1.0);
    EXPECT_EQ(RoundAtPlace(1.0, 17), 1.0);
    EXPECT_EQ(ToBits(RoundAtPlace(-0.0, 3)), ToBits(-0.0));
}

// The table behind OneDigitPointPosition against the steps it stands for: the ends of every
// binade, each entry's point of change and the double below it, and random doubles of every
// binade around the table's range.
int32_t PointPositionBySteps(double x) {
    DecimalDigits record{};
    record.pointPosition = 1;
    const double normalised = NormaliseDecimal(&record, x);
    return record.pointPosition + (RoundAtPlace(normalised, 0) >= 10.0);
}

void ExpectSamePointPosition(double x) {
    int32_t position = 0;
    const bool tabled = OneDigitPointPosition(x, &position);
    ASSERT_EQ(tabled, x >= std::ldexp(1.0, -15) && x < std::ldexp(1.0, 57)) << std::hexfloat << x;
    if (tabled) {
        ASSERT_EQ(position, PointPositionBySteps(x)) << std::hexfloat << x;
    }
}

TEST(OneDigitPointPosition, MatchesTheSteps) {
    for (int b = -17; b <= 58; ++b) {
        const double low = std::ldexp(1.0, b), high = std::ldexp(1.0, b + 1);
        for (double x : {low, std::nextafter(low, high), std::nextafter(high, low)})
            ExpectSamePointPosition(x);
    }
    for (const auto& binade : decimal_steps::kBinadePointPositions) {
        if (binade.next != HUGE_VAL) {
            ExpectSamePointPosition(binade.next);
            ExpectSamePointPosition(std::nextafter(binade.next, 0.0));
        }
    }
    for (double x : {0.0, DBL_TRUE_MIN, DBL_MIN, 0.000095, 0.0000949, 950000.0, 949999.0, 9.5})
        ExpectSamePointPosition(x);
    std::mt19937_64 rng(17);
    for (int i = 0; i < 1000000; ++i) {
        const uint64_t exponent = 1023 - 17 + rng() % 76;
        ExpectSamePointPosition(FromBits(exponent << 52 | (rng() & ((uint64_t{1} << 52) - 1))));
    }
}

// The tables of the normalisation and of OneDigitPointPosition made again from the steps they
// stand for, by bisection over the doubles (each is monotone in x), and compared entry by
// entry. When an entry differs, the test prints the whole table as it should read, ready to
// paste into text/float_digits.h.

// The least double in [low, high] where reached(x) holds, given that it holds at high and that
// once it holds it holds for every greater double.
template <typename Reached> double LeastWhere(double low, double high, Reached reached) {
    uint64_t lo = ToBits(low), hi = ToBits(high); // positive doubles order as their bits
    while (lo < hi) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (reached(FromBits(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    return FromBits(lo);
}

// The shift that the four steps k = 3, 2, 1, 0 of the cascade give, one rounded product each,
// for x from 1 (large) or for x below 1 (small, without the last fix-up by 10).
int32_t LargeStepsShift(double x) {
    int32_t shift = 0;
    for (int k = 3; k >= 0; --k) {
        if (x >= PowersOfTen.positive[k]) {
            x = k == 0 ? PowersOfTen.reciprocal[0] * x : x * PowersOfTen.reciprocal[k];
            shift += 1 << k;
        }
    }
    return shift;
}

int32_t SmallStepsShift(double x) {
    int32_t shift = 0;
    for (int k = 3; k >= 0; --k) {
        if (x <= PowersOfTen.reciprocal[k]) {
            x = x * PowersOfTen.positive[k];
            shift += 1 << k;
        }
    }
    return shift;
}

void PrintThresholds(const char* name, const double (&table)[17]) {
    std::printf("inline constexpr double %s[17] = {\n", name);
    for (double t : table)
        std::printf("    %a,\n", t);
    std::printf("};\n");
}

TEST(FloatDigitTables, ThresholdsAreWhereTheStepsChange) {
    double large[17], small[17];
    large[0] = 0.0;
    large[16] = HUGE_VAL;
    small[0] = HUGE_VAL;
    small[16] = 0.0;
    for (int32_t s = 1; s <= 15; ++s) {
        large[s] = LeastWhere(1.0, 1e16, [s](double x) { return LargeStepsShift(x) >= s; });
        // The greatest x below 1 with a shift of at least s: the double before the least one
        // with less.
        const double less =
            LeastWhere(DBL_TRUE_MIN, 1.0, [s](double x) { return SmallStepsShift(x) < s; });
        small[s] = FromBits(ToBits(less) - 1);
    }
    bool same = true;
    for (int32_t s = 0; s <= 16; ++s) {
        same = same && ToBits(large[s]) == ToBits(decimal_steps::kLargeThreshold[s]) &&
               ToBits(small[s]) == ToBits(decimal_steps::kSmallThreshold[s]);
        EXPECT_EQ(ToBits(decimal_steps::kLargeThreshold[s]), ToBits(large[s])) << "shift " << s;
        EXPECT_EQ(ToBits(decimal_steps::kSmallThreshold[s]), ToBits(small[s])) << "shift " << s;
    }
    if (!same) {
        PrintThresholds("kLargeThreshold", large);
        PrintThresholds("kSmallThreshold", small);
    }
    // Each threshold directly: the steps reach its shift there and not a double before (large),
    // or there and not a double after (small).
    for (int32_t s = 1; s <= 15; ++s) {
        const double l = decimal_steps::kLargeThreshold[s];
        EXPECT_GE(LargeStepsShift(l), s) << "shift " << s;
        EXPECT_LT(LargeStepsShift(FromBits(ToBits(l) - 1)), s) << "shift " << s;
        const double m = decimal_steps::kSmallThreshold[s];
        EXPECT_GE(SmallStepsShift(m), s) << "shift " << s;
        EXPECT_LT(SmallStepsShift(FromBits(ToBits(m) + 1)), s) << "shift " << s;
    }
}

TEST(FloatDigitTables, BinadePointPositionsAreWhereTheStepsChange) {
    bool same = true;
    decimal_steps::BinadePointPositions made[72];
    for (int32_t b = -15; b <= 56; ++b) {
        const double low = std::ldexp(1.0, b);
        const double last = std::nextafter(std::ldexp(1.0, b + 1), 0.0);
        const int32_t start = PointPositionBySteps(low);
        const bool changes = PointPositionBySteps(last) != start;
        const double next = !changes ? HUGE_VAL : LeastWhere(low, last, [start](double x) {
            return PointPositionBySteps(x) != start;
        });
        made[b + 15] = {start, next};
        const auto& entry = decimal_steps::kBinadePointPositions[b + 15];
        same = same && entry.start == start && ToBits(entry.next) == ToBits(next);
        EXPECT_EQ(entry.start, start) << "binade 2^" << b;
        EXPECT_EQ(ToBits(entry.next), ToBits(next)) << "binade 2^" << b;
        if (changes) {
            EXPECT_EQ(PointPositionBySteps(last), start + 1) << "binade 2^" << b;
        }
    }
    if (!same) {
        std::printf("inline constexpr BinadePointPositions kBinadePointPositions[72] = {\n");
        for (int32_t b = -15; b <= 56; ++b) {
            if (made[b + 15].next == HUGE_VAL)
                std::printf("    {%d, HUGE_VAL}, // 2^%d\n", made[b + 15].start, b);
            else
                std::printf("    {%d, %a}, // 2^%d\n", made[b + 15].start, made[b + 15].next, b);
        }
        std::printf("};\n");
    }
}

} // namespace
