// The floating-point conversions of lsprintf, to the character: rounding by half a unit, the
// truncating digit loop, the 16-digit limit, the three-digit exponent, the general style's
// one-digit choice and trimming, fill and justification, and the fields chosen for
// infinities, NaNs, values that normalise to exactly 10 and negative precisions.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "text/float_layout.h"
#include "text/ltext.h"
#include "tests/support.h"

namespace {

// Formats one double into a guarded buffer; checks the returned length and that nothing was
// written past the terminator.
template <typename... Args> std::string Format(const char* format, Args... args) {
    Guarded buffer(1024);
    int32_t result = lsprintf(buffer.Data(), format, args...);
    const std::string text = buffer.Text();
    EXPECT_EQ(result, static_cast<int32_t>(text.size())) << format;
    EXPECT_EQ(buffer.FirstWrittenFrom(text.size() + 1), std::string::npos)
        << format << ": written past the terminator";
    return text;
}

struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

const double kThird = 1.0 / 3;
const double kTwoThirds = 2.0 / 3;
const double kLargest = DBL_MAX;
const double kSmallest = std::numeric_limits<double>::denorm_min();

TEST(FloatFormat, Conversions) {
    const FloatCase cases[] = {
        // exponent style
        {"%e", 0.0, "0.000000e+000"},
        {"%e", -0.0, "0.000000e+000"},
        {"%e", 1.5, "1.500000e+000"},
        {"%E", -1.5, "-1.500000E+000"},
        {"%e", 123456.789, "1.234568e+005"},
        {"%e", 0.00001, "1.000000e-005"},
        {"%e", 1e300, "1.000000e+300"},
        {"%e", kLargest, "1.797693e+308"},
        {"%e", kSmallest, "4.940656e-324"},
        {"%e", 2.5e-310, "2.500000e-310"},
        // carries
        {"%.2e", 9.9999999, "1.00e+001"},
        {"%e", 9.9999995, "1.000000e+001"},
        {"%e", 9.99999949, "9.999999e+000"},
        {"%.2e", 100.0, "1.00e+002"},
        // the point in the exponent style
        {"%.0e", 5.0, "5e+000"},
        {"%#.0e", 5.0, "5.e+000"},
        {"%.0e", 0.5, "5e-001"},
        {"%.0e", 0.0, "0e+000"},
        // fill: spaces only, no sign for values not below zero
        {"%12.3e|", 1.5, "  1.500e+000|"},
        {"%12.3e|", -1.5, " -1.500e+000|"},
        {"%-12.3e|", -1.5, "-1.500e+000 |"},
        {"%015e", 1.5, "  1.500000e+000"},
        {"%+e", 1.5, "1.500000e+000"},
        {"% e", 1.5, "1.500000e+000"},
        {"%$e", 1.5, "1.500000e+000"},
        // long precisions: 16 significant digits, then zeros
        {"%.16e", 0.1, "1.0000000000000000e-001"},
        {"%.17e", 0.1, "1.00000000000000000e-001"},
        {"%.30e", kThird, "3.333333333333333000000000000000e-001"},
        {"%.20e", 1e23, "9.99999999999999800000e+022"},
        // fixed style
        {"%f", 1.5, "1.500000"},
        {"%f", 0.0, "0.000000"},
        {"%f", -0.0, "0.000000"},
        {"%.0f", 0.0, "0"},
        {"%#.0f", 3.0, "3."},
        {"%#.0f", 0.0, "0."},
        // halves round up
        {"%.0f", 0.5, "1"},
        {"%.0f", 1.5, "2"},
        {"%.0f", 2.5, "3"},
        {"%.1f", 0.25, "0.3"},
        {"%.2f", 0.125, "0.13"},
        {"%.1f", 0.95, "1.0"},
        {"%f", 5e-7, "0.000001"},
        {"%f", 4.9e-7, "0.000000"},
        {"%.3f", 0.0005, "0.001"},
        {"%.3f", 0.00049, "0.000"},
        // the truncating digit loop: 3.8 - 3 is just below 0.8
        {"%.2f", 0.375, "0.37"},
        {"%f", -1e-7, "-0.000000"},
        {"%.5f", 0.001234, "0.00123"},
        {"%.8f", 0.000123, "0.00012300"},
        {"%.2f", 123456.789, "123456.79"},
        {"%f", 9.9999999, "10.000000"},
        // large values
        {"%f", 1e20, "100000000000000000000.000000"},
        {"%f", 12345678901234567890.0, "12345678901234560000.000000"},
        {"%.0f", 1e22, "10000000000000000000000"},
        {"%.0f", 1e23, "99999999999999980000000"},
        {"%.20f", 0.1, "0.10000000000000000000"},
        {"%.20f", kThird, "0.33333333333333330000"},
        {"%.17f", 0.1, "0.10000000000000000"},
        {"%8.2f|", 3.14159, "    3.14|"},
        {"%-8.2f|", 3.14159, "3.14    |"},
        {"%08.2f|", 3.14159, "    3.14|"},
        {"%10.3f|", 1.0, "     1.000|"},
        {"%+f", 1.0, "1.000000"},
        // general style, fixed form
        {"%g", 0.0, "0"},
        {"%g", -0.0, "0"},
        {"%g", 1.0, "1"},
        {"%g", 10.0, "10"},
        {"%g", 0.5, "0.5"},
        {"%g", 0.05, "0.05"},
        {"%g", kTwoThirds, "0.666667"},
        {"%g", 123456.789, "123457"},
        {"%g", 100000.0, "100000"},
        {"%g", 949999.0, "949999"},
        {"%g", 0.0001, "0.0001"},
        {"%g", 0.000095, "0.000095"},
        // general style, exponent form: the choice looks at one significant digit
        {"%g", 950000.0, "9.5e+005"},
        {"%g", 999999.4, "9.99999e+005"},
        {"%g", 1234567.0, "1.23457e+006"},
        {"%g", 1000000.0, "1e+006"},
        {"%g", 1e15, "1e+015"},
        {"%g", 1e100, "1e+100"},
        {"%g", 0.0000949, "9.49e-005"},
        {"%g", 0.00001, "1e-005"},
        // values below 1 get P decimal places
        {"%g", 0.0001234, "0.000123"},
        {"%g", 0.012345678, "0.012346"},
        {"%.1g", 0.04, "0.0"},
        {"%.2g", 0.0004, "0.00"},
        {"%.1g", 0.95, "1"},
        {"%.3g", 0.99999, "1"},
        // small precisions
        {"%.2g", 95.0, "9.5e+001"},
        {"%.2g", 100.0, "1e+002"},
        {"%.2g", 99.5, "1e+002"},
        {"%.2g", 123.456, "1.2e+002"},
        {"%.3g", 12345.678, "1.23e+004"},
        {"%.1g", 9.5, "1e+001"},
        {"%.1g", 5.0, "5"},
        {"%#.1g", 5.0, "5."},
        {"%.10g", 3.14159265358979, "3.141592654"},
        {"%.7g", 1234567.0, "1234567"},
        // '#' keeps the zeros and the point
        {"%#g", 1.5, "1.50000"},
        {"%#g", 0.0, "0.00000"},
        {"%#g", 1e10, "1.00000e+010"},
        {"%#g", kTwoThirds, "0.666667"},
        {"%G", 1e10, "1E+010"},
        {"%G", 1.5e-7, "1.5E-007"},
        {"%G", 1.5e-100, "1.5E-100"},
        {"%8g|", -2.5, "    -2.5|"},
        {"%-8g|", -2.5, "-2.5    |"},
        {"%8g|", 1e10, "  1e+010|"},
        // the digit cap of 23 characters
        {"%.23g", 1234.5, "1234.5"},
        {"%.24g", 1234.5, "1234.5"},
        {"%.25g", 1234.5, "1234.5"},
        {"%.25g", 0.05, "0.05"},
        {"%.24g", 0.5, "0.5"},
        {"%.25g", 9.6, "9.599999999999999"},
        {"%.17g", 0.1, "0.1"},

        // Infinities and NaNs: a short text in the field's width, never digits.
        {"%f", HUGE_VAL, "inf"},
        {"%e", -HUGE_VAL, "-inf"},
        {"%g", HUGE_VAL, "inf"},
        {"%E", HUGE_VAL, "INF"},
        {"%G", -HUGE_VAL, "-INF"},
        {"%f", std::numeric_limits<double>::quiet_NaN(), "nan"},
        {"%e", -std::numeric_limits<double>::quiet_NaN(), "nan"},
        {"%G", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"%E", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"%6f|", -HUGE_VAL, "  -inf|"},
        {"%-6g|", HUGE_VAL, "inf   |"},
        {"%#.10e|", HUGE_VAL, "inf|"},
        {"%$5.2f|", std::numeric_limits<double>::quiet_NaN(), "  nan|"},

        // Values whose normalisation ends at exactly 10 print the digits of 1, one place up.
        {"%.0f", 1e28, "10000000000000000000000000000"},
        {"%e", 1e28, "1.000000e+028"},
        {"%f", 9999999999.999998, "10000000000.000000"},
        {"%.14f", 99.99999999999999, "100.00000000000000"},
        {"%.0f", 9999999999999998.0, "10000000000000000"},
        {"%.0f", 1e60, "1000000000000000000000000000000000000000000000000000000000000"},
        {"%.17g", 99.99999999999999, "100"},
        {"%.20g", 9999999999999998.0, "10000000000000000"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(Format(c.format, c.value), c.expected) << c.format << " of " << c.value;
}

struct StarCase {
    const char* format;
    int32_t star;
    double value;
    const char* expected;
};

// A negative '*' precision lays out as precision 0, and so does the -1 that the general style
// makes of precision 0 when it picks the exponent form. A negative '*' width writes no fill.
TEST(FloatFormat, NegativePrecisionAndWidth) {
    const StarCase cases[] = {
        // negative precisions
        {"%.*e|", -2, 1234.5, "1e+003|"},
        {"%.*E|", -7, 0.0, "0E+000|"},
        {"%#.*e|", -2, 1234.5, "1.e+003|"},
        {"%.*f|", -2, 1234.5, "1235|"},
        {"%#.*f|", -2, 1234.5, "1235.|"},
        {"%.*f|", INT32_MIN, -0.25, "-0|"},
        {"%.*g|", -2, 1234.5, "1e+003|"},
        {"%.*g|", INT32_MIN, 0.0, "0e+000|"},
        // the general style chooses its form as under precision 0
        {"%.*g|", -2, 5.0, "5e+000|"},
        {"%.*g|", -2, 0.00005, "5e-005|"},
        {"%.*g|", -2, 0.5, "1|"},
        {"%.*g|", -2, 0.05, "0|"},
        // negative and huge widths and precisions that ask for nothing
        {"%*f|", -2000000000, 1.5, "1.500000|"},
        {"%-*e|", INT32_MIN, 1.5, "1.500000e+000|"},
        {"%*g|", INT32_MIN, HUGE_VAL, "inf|"},
        {"%.*f|", 2000000000, HUGE_VAL, "inf|"},
        // the general style keeps only the places its digits need, whatever the precision
        {"%.*g|", INT32_MAX, 0.1, "0.1|"},
        {"%.*g|", INT32_MAX, kThird, "0.3333333333333333|"},
    };
    for (const StarCase& c : cases)
        EXPECT_EQ(Format(c.format, c.star, c.value), c.expected) << c.format << " " << c.star;

    // Precision 0 in the general style: the exponent form shows its one digit, the fixed form
    // (for values from 0.0001 up to the one-digit rounding to 1) none after the point.
    const FloatCase zeroPrecision[] = {
        // exponent form
        {"%.0g", 0.0, "0e+000"},
        {"%.0g", 5.0, "5e+000"},
        {"%.0g", 1234.5, "1e+003"},
        {"%#.0g", 5.0, "5.e+000"},
        {"%.0g", 0.00001, "1e-005"},
        // fixed form
        {"%.0g", 0.5, "1"},
        {"%.0g", 0.04, "0"},
    };
    for (const FloatCase& c : zeroPrecision)
        EXPECT_EQ(Format(c.format, c.value), c.expected) << c.format << " of " << c.value;
}

// The layouts write the sign the engine hands them; a magnitude that is below zero all the same
// is taken as its magnitude, as the digit preparations take it.
TEST(FloatFormat, LayoutsTakeTheMagnitude) {
    using Layout = decltype(&LayoutFixed);
    const struct {
        Layout layout;
        char conversion;
        const char* expected;
    } cases[] = {
        {LayoutExponent, 'e', "2.500000e+000"},
        {LayoutFixed, 'f', "2.500000"},
        {LayoutGeneral, 'g', "2.5"},
        {LayoutGeneral, 'G', "2.5"},
    };
    for (const auto& c : cases) {
        for (int32_t negative : {0, 1}) {
            DecimalDigits record{};
            FormatDirective directive{};
            directive.precision = 6;
            directive.conversion = c.conversion;
            char buffer[64];
            char* end = c.layout(&record, -2.5, c.conversion, negative, &directive, buffer);
            EXPECT_EQ(std::string(buffer, end), (negative ? "-" : "") + std::string(c.expected))
                << c.conversion;
        }
    }
}

// The widest fixed field needs no width: the largest double has 309 places before the point,
// 16 of them computed digits.
TEST(FloatFormat, LargestDoubleFixedFieldIsBounded) {
    const std::string expected = "1797693134862315" + std::string(293, '0') + ".000000";
    EXPECT_EQ(Format("%f", kLargest), expected);
    EXPECT_EQ(Format("%f", -kLargest), "-" + expected);
    EXPECT_EQ(Format("%.0f", kLargest).size(), 309u);
}

// The same text from both builds: the conversions of many seeded doubles of every magnitude,
// in every style and a spread of precisions, folded into one 64-bit digest (FNV-1a) that both
// the Linux library and the Windows DLL must give. The inputs are built from the generator's
// bits alone, so that they are the same doubles on every target.
TEST(FloatFormat, SameTextOnEveryTarget) {
    const char* const formats[] = {"%e",    "%.10e", "%.0e", "%.17e", "%f",     "%.0f",  "%.3f",
                                   "%.17f", "%g",    "%.1g", "%.3g",  "%#.14g", "%.17g", "%G"};
    std::mt19937_64 rng(20261224);
    uint64_t digest = 14695981039346656037ull;
    char buffer[512];
    for (int i = 0; i < 40000; ++i) {
        // Half of them any finite double, half within 1e-12 to 1e18, where the layouts'
        // usual paths lie.
        const uint64_t bits = rng();
        uint64_t exponent = (bits >> 52) & 0x7FF;
        if (i % 2 == 1)
            exponent = 1023 - 40 + exponent % 100;
        if (exponent == 0x7FF)
            continue;
        double x;
        const uint64_t pattern = (bits & 0x800FFFFFFFFFFFFFull) | exponent << 52;
        std::memcpy(&x, &pattern, sizeof x);
        for (const char* format : formats) {
            if (std::strchr(format, 'f') && std::fabs(x) >= 1e200)
                continue; // the fixed style of such values is longer than the buffer
            const int32_t n = lsprintf(buffer, format, x);
            for (int32_t k = 0; k <= n; ++k)
                digest = (digest ^ static_cast<unsigned char>(buffer[k])) * 1099511628211ull;
        }
    }
    EXPECT_EQ(digest, 9326611136033074160ull);
}

} // namespace
