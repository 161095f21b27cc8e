// lsprintf and lvsprintf: every field to the character, the failure rule, writing in place,
// and that nothing is written beyond the terminator.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "text/ltext.h"
#include "tests/support.h"

namespace {

using Call = std::function<int32_t(char*)>;

template <typename... Args> Call Fmt(const char* format, Args... args) {
    return [=](char* buffer) { return lsprintf(buffer, format, args...); };
}

// The result of most rows: the length of the expected text.
constexpr int32_t kLength = INT32_MIN;

struct FormatCase {
    const char* label; // the format as written in the row, for failure messages
    Call call;
    std::string expected;
    int32_t result = kLength;
};

// Runs one row into a guarded buffer: the text, the result, and that every byte after the
// terminator is untouched.
void CheckCase(const FormatCase& c) {
    SCOPED_TRACE(c.label);
    Guarded buffer(256);
    int32_t result = c.call(buffer.Data());
    const std::string text = buffer.Text();
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(result, c.result == kLength ? static_cast<int32_t>(c.expected.size()) : c.result);
    ASSERT_EQ(buffer.FirstWrittenFrom(text.size() + 1), std::string::npos)
        << "written past the terminator";
}

#define ROW(format, ...) #format, Fmt(format, ##__VA_ARGS__)

TEST(Lsprintf, EdgeCaseTable) {
    const FormatCase cases[] = {
        {ROW(""), ""},
        {ROW("plain"), "plain"},
        // zero and the precision
        {ROW("%d", 0), "0"},
        {ROW("%.0d", 0), ""},
        {ROW("%.d", 0), "0"},
        {ROW("%.*d", -1, 0), "0"},
        {ROW("%.*d", -3, 0), ""},
        // width, justification, signs
        {ROW("%5d", 42), "   42"},
        {ROW("%-5d|", 42), "42   |"},
        {ROW("%+5d", 42), "  +42"},
        {ROW("% d", 42), " 42"},
        {ROW("% +d", 5), "+5"},
        {ROW("%+ d", 5), "+5"},
        {ROW("%+u", 5), "5"},
        {ROW("%+o", 5), "5"},
        {ROW("% x", 5), "5"},
        // the '0' flag takes the precision from the width
        {ROW("%05d", -42), "-0042"},
        {ROW("%-05d|", -42), "-0042|"},
        {ROW("% 05d", 7), " 0007"},
        {ROW("%+05d", 0), "+0000"},
        {ROW("%08.3d", 42), "00000042"},
        {ROW("%0*d|", 6, -5), "-00005|"},
        {ROW("%0*d|", -6, -5), "-5|"},
        {ROW("%00d", 5), "5"},
        {ROW("%007d", 5), "0000005"},
        // the sign counts against the precision
        {ROW("%+.4d", 42), "+042"},
        {ROW("%.4d", -42), "-042"},
        {ROW("%+.2d", 0), "+0"},
        {ROW("%.10d", -2147483647), "-2147483647"},
        {ROW("%d", INT32_MIN), "-2147483648"},
        {ROW("%12d", INT32_MIN), " -2147483648"},
        // unsigned conversions
        {ROW("%u", -1), "4294967295"},
        {ROW("%x", -1), "ffffffff"},
        {ROW("%o", -1), "37777777777"},
        {ROW("%#o", -1), "037777777777"},
        {ROW("%#x", 255), "0xff"},
        {ROW("%#X", 171), "0XAB"},
        {ROW("%#010x", 255), "0x000000ff"},
        {ROW("%#10.4x", 255), "      0xff"},
        {ROW("%#.3x", 0), "0x0"},
        {ROW("%#-6x|", 31), "0x1f  |"},
        {ROW("%#-06x|", 31), "0x001f|"},
        {ROW("%x", 0), "0"},
        {ROW("%.3x", 0), "000"},
        {ROW("%X", 11259375), "ABCDEF"},
        {ROW("%o", 8), "10"},
        {ROW("%#o", 8), "010"},
        {ROW("%#o", 0), "0"},
        {ROW("%#.5o", 8), "00010"},
        {ROW("%#.2o", 8), "010"},
        // characters: the precision adds trailing spaces
        {ROW("%c", 65), "A"},
        {ROW("%.3c|", 65), "A  |"},
        {ROW("%5.3c|", 65), "  A  |"},
        {ROW("%-5.3c|", 65), "A    |"},
        {ROW("%05c|", 65), "    A|"},
        {ROW("%.*c|", -4, 65), "A|"},
        {ROW("%c", 321), "A"},
        {ROW("%c", 0), "", 0},
        {ROW("%3c|", 0), "   |"},
        // texts: a cutting precision writes no fill, 0 writes the whole text
        {ROW("%s", "hello"), "hello"},
        {ROW("%.2s|", "hello"), "he|"},
        {ROW("%10.2s|", "hello"), "he|"},
        {ROW("%-10.2s|", "hello"), "he|"},
        {ROW("%.0s|", "hello"), "hello|"},
        {ROW("%8s|", "hello"), "   hello|"},
        {ROW("%-8s|", "hello"), "hello   |"},
        {ROW("%.*s|", -1, "hello"), "hello|"},
        {ROW("%.*s|", -5, "hello"), "|"},
        {ROW("%.5s|", "abc"), "abc|"},
        {ROW("%05s|", "ab"), "   ab|"},
        {ROW("%3.1s|", ""), "   |"},
        {ROW("%3s|", ""), "   |"},
        // '%' ignores everything but still takes a '*' argument
        {ROW("%%"), "%"},
        {ROW("%-5%"), "%"},
        {ROW("%5%"), "%"},
        {ROW("%*%%d|", 9, 3), "%3|"},
        // '*' widths and precisions
        {ROW("%*d|", -5, 42), "42|"},
        {ROW("%-*d|", 4, 7), "7   |"},
        {ROW("%-*d|", -4, 7), "7|"},
        {ROW("%*.*d|", 6, 3, 7), "   007|"},
        {ROW("%4294967301d|", 1), "    1|"},
        // 'l' and '$' change nothing here
        {ROW("%ld", -7), "-7"},
        {ROW("%lx", 255), "ff"},
        {ROW("%lu", -1), "4294967295"},
        {ROW("%lc", 66), "B"},
        {ROW("%ls", "xy"), "xy"},
        {ROW("%$d", 12), "12"},
        // failing directives keep what came before, terminated
        {ROW("abc%"), "abc", -1},
        {ROW("ab%q", 1), "ab", -1},
        {ROW("%"), "", -1},
        {ROW("%-"), "", -1},
        {ROW("%l"), "", -1},
        {ROW("%."), "", -1},
        {ROW("%5"), "", -1},
        {ROW("%5.3"), "", -1},
        {ROW("%*", 1), "", -1},
        {ROW("%0-5d", 1), "", -1},
        {ROW("%lld", 1), "", -1},
        {ROW("%i", 1), "", -1},
        {ROW("%p", 1), "", -1},
        {ROW("%n", 1), "", -1},
        {ROW("%F", 1.0), "", -1},
        {ROW("%S", "x"), "", -1},
        {ROW("%C", 65), "", -1},
        {ROW("%hd", 1), "", -1},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// Zero behind a sign or prefix that takes all of its precision keeps its '0', and the digit
// counts against the width; a precision of 0 or below still gives zero no digit.
TEST(Lsprintf, ZeroBehindSignOrPrefix) {
    const FormatCase cases[] = {
        {ROW("%+d", 0), "+0"},       {ROW("% d", 0), " 0"},       {ROW("%#x", 0), "0x0"},
        {ROW("%#X", 0), "0X0"},      {ROW("%#5x|", 0), "  0x0|"}, {ROW("%#-5x|", 0), "0x0  |"},
        {ROW("%+0d", 0), "+0"},      {ROW("%+.1d", 0), "+0"},     {ROW("%+4d|", 0), "  +0|"},
        {ROW("%-+4d|", 0), "+0  |"}, {ROW("%#02x", 0), "0x0"},    {ROW("%#.2x", 0), "0x0"},
        {ROW("%+.3d", 0), "+00"},    {ROW("%+.0d", 0), "+"},      {ROW("%#.0x", 0), "0x"},
        {ROW("%+.*d", -3, 0), "+"},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

TEST(Lsprintf, NullTextIsWrittenAsNullMarker) {
    const char* none = nullptr;
    const FormatCase cases[] = {
        {ROW("%s", none), "(null)"},       {ROW("%8s|", none), "  (null)|"},
        {ROW("%-8s|", none), "(null)  |"}, {ROW("%.3s|", none), "(nu|"},
        {ROW("a%sb", none), "a(null)b"},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// Extremes that wrap or overflow in a careless reimplementation: digit widths wrap modulo
// 2^32 like latoi, and a sign or prefix charged to a counter near -2^31 must not turn it into
// a huge fill.
TEST(Lsprintf, ExtremeCounts) {
    const FormatCase cases[] = {
        {ROW("%2147483648d|", 1), "1|"},   // wraps to -2^31: no fill
        {ROW("%4294967295d|", 1), "1|"},   // wraps to -1
        {ROW("%4294967299d|", 1), "  1|"}, // wraps to 3
        {ROW("%.4294967299d|", 1), "001|"},
        {ROW("%+*d|", INT32_MIN, 5), "+5|"},
        {ROW("%-+*d|", INT32_MIN, 5), "+5|"},
        {ROW("%#*x|", INT32_MIN, 255), "0xff|"},
        {ROW("%-#*x|", INT32_MIN + 1, 255), "0xff|"},
        {ROW("%-*s|", INT32_MIN, "abc"), "abc|"},
        {ROW("%-*c|", INT32_MIN, 65), "A|"},
        {ROW("%-*d|", INT32_MIN, INT32_MIN), "-2147483648|"},
        {ROW("%+.*d|", INT32_MIN, 5), "+5|"},
        {ROW("%#.*x|", INT32_MIN, 1), "0x1|"},
        {ROW("%.*c|", INT32_MIN, 65), "A|"},
        {ROW("%.*s|", INT32_MIN, "abc"), "|"},
        {ROW("%.*s|", INT32_MIN, ""), "|"},
        {ROW("%.*d|", -2, 5), "5|"},
        {ROW("%.12d", INT32_MIN), "-02147483648"},
        {ROW("%012d", INT32_MIN), "-02147483648"},
        {ROW("%+d", INT32_MIN), "-2147483648"},
        {ROW("%u", INT32_MIN), "2147483648"},
        {ROW("%x", INT32_MIN), "80000000"},
        {ROW("%d", INT32_MAX), "2147483647"},
        {ROW("%+d", INT32_MAX), "+2147483647"},
        {ROW("%20d|", 1), "                   1|"},
        {ROW("%-20d|", -1), "-1                  |"},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// The grammar around the flags, the '0' flag, 'l' and the arguments of '*'.
TEST(Lsprintf, DirectiveGrammar) {
    const FormatCase cases[] = {
        {ROW("%--5d|", 1), "1    |"},
        {ROW("%++d", 1), "+1"},
        {ROW("%##x", 255), "0xff"},
        {ROW("%$5d", 5), "    5"},
        {ROW("%+-#$ 5x|", 10), "0xa  |"},
        {ROW("%-05d|", 3), "00003|"}, // '0' after '-' still sets the precision
        {ROW("%0.3d", 5), "5"},       // '0' with no width: a given precision is ignored
        {ROW("%0d", -5), "-5"},
        {ROW("%5$d", 1), "", -1},  // flags only before the width
        {ROW("%5l5d", 1), "", -1}, // 'l' ends the width
        {ROW("%*5d", 3, 1), "", -1},
        {ROW("%.*5d", 3, 1), "", -1},
        {ROW("%*.3q", 7), "", -1},
        {ROW("%*.*%%d", 1, 2, 9), "%9"}, // both '*' arguments are taken
        {ROW("a%db%sc%%%u", 1, "x", 2u), "a1bxc%2"},
        {ROW("%d%d%d", 1, 22, 333), "122333"},
        {ROW("%c%c", 0xE9, -1), "\xE9\xFF"},
        {ROW("%d %ld z", 1, 2, 3), "1 2 z"},
        {ROW("x%d%q%d", 1, 2, 3), "x1", -1},
        {ROW("%#5o|", 8), "  010|"},
        {ROW("% 5d|", -3), "   -3|"},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// Doubles are 64-bit arguments among 32-bit ones: each conversion must take exactly its own.
// The sign is taken off before the layout, so '+' and ' ' never show for these conversions.
TEST(Lsprintf, FloatingPointArgumentsAmongOthers) {
    const FormatCase cases[] = {
        {ROW("%d %f %d", 1, 2.5, 3), "1 2.500000 3"},
        {ROW("%c%e%c", 65, 1.5, 66), "A1.500000e+000B"},
        {ROW("%s %g %s", "a", 0.5, "b"), "a 0.5 b"},
        {ROW("%*.*f|", 8, 2, 3.14159), "    3.14|"},
        {ROW("%-*.*e|", 12, 1, -2.5, 7), "-2.5e+000   |"},
        {ROW("%lf %lg", 1.5, 2.0), "1.500000 2"},
        {ROW("%+f % e", 1.0, 1.5), "1.000000 1.500000e+000"},
        {ROW("%+f", -1.0), "-1.000000"},
        {ROW("%f", -0.0), "0.000000"},
        {ROW("%.2f%%", 2.5), "2.50%"},
        {ROW("%f%q", 1.5), "1.500000", -1},
        {ROW("%.*f %d", -1, 0.5, 9), "0.500000 9"}, // -1 is no precision
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// Texts around the lengths where copying changes method, plain and within a field.
TEST(Lsprintf, TextsOfEveryLength) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 62u}) {
        const std::string t = alphabet.substr(0, n);
        const FormatCase cases[] = {
            {ROW("%s|", t.c_str()), t + "|"},
            {ROW("<%s>%s", t.c_str(), t.c_str()), "<" + t + ">" + t},
            {ROW("%40s|", t.c_str()), std::string(n < 40 ? 40 - n : 0, ' ') + t + "|"},
            {ROW("%.16s|", t.c_str()), t.substr(0, 16) + "|"},
        };
        SCOPED_TRACE(n);
        for (const FormatCase& c : cases)
            CheckCase(c);
    }
}

// The digit counts and the digit writers against a plain loop, at every power of the base
// and its neighbours (where a count is off by one if anywhere), over a spread of values, and
// for every value below 100000, which gives every group of four decimal digits and of four
// hexadecimal digits that the writers build in lanes of one word.
TEST(Lsprintf, IntegerDigitsMatchAPlainLoop) {
    std::vector<uint32_t> values = {0, 1, 2, 9, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu};
    for (uint32_t v = 0; v < 100000; ++v)
        values.push_back(v);
    for (uint32_t base : {8u, 10u, 16u})
        for (uint64_t p = 1; p <= 0xFFFFFFFFu; p *= base)
            for (int64_t delta = -2; delta <= 2; ++delta)
                if (static_cast<int64_t>(p) + delta >= 0 &&
                    static_cast<int64_t>(p) + delta <= 0xFFFFFFFFll)
                    values.push_back(static_cast<uint32_t>(static_cast<int64_t>(p) + delta));
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        values.push_back(x >> (i % 32)); // every magnitude
    }
    char buffer[64];
    for (uint32_t v : values) {
        SCOPED_TRACE(v);
        const int32_t s = static_cast<int32_t>(v);
        const std::string magnitude = Digits(s < 0 ? 0u - v : v, 10, "0123456789");
        const std::string d = (s < 0 ? "-" : "") + magnitude;
        lsprintf(buffer, "%d", s);
        ASSERT_EQ(buffer, d);
        lsprintf(buffer, "%+.1d|%12d", s, s); // the general field path
        ASSERT_EQ(buffer, (s < 0 ? "" : "+") + d + "|" + std::string(12 - d.size(), ' ') + d);
        lsprintf(buffer, "%u %lu", v, v);
        ASSERT_EQ(buffer, Digits(v, 10, "0123456789") + " " + Digits(v, 10, "0123456789"));
        lsprintf(buffer, "%x %X %.1x", v, v, v);
        ASSERT_EQ(buffer, Digits(v, 16, "0123456789abcdef") + " " +
                              Digits(v, 16, "0123456789ABCDEF") + " " +
                              Digits(v, 16, "0123456789abcdef"));
        lsprintf(buffer, "%o %#o", v, v);
        const std::string octal = Digits(v, 8, "01234567");
        ASSERT_EQ(buffer, octal + " " + (v == 0 ? octal : "0" + octal));
    }
}

TEST(Lsprintf, HighBytesInTheFormatAreCopied) {
    std::string format;
    for (int b = 1; b < 256; ++b)
        if (b != '%')
            format += static_cast<char>(b);
    char buffer[300];
    EXPECT_EQ(lsprintf(buffer, format.c_str()), static_cast<int32_t>(format.size()));
    EXPECT_EQ(std::string(buffer), format);
    // also between and after directives
    EXPECT_EQ(lsprintf(buffer, "\x80%d\xFF%s\xC4", 7, "\xE4"), 5);
    EXPECT_STREQ(buffer, "\x80"
                         "7\xFF\xE4\xC4");
}

TEST(Lsprintf, AppendsToTheTextAlreadyInTheBuffer) {
    char buffer[32];
    std::memset(buffer, kGuard, sizeof buffer);
    std::strcpy(buffer, "ab");
    EXPECT_EQ(lsprintf(buffer, "%s\n%s", buffer, "cd"), 5);
    EXPECT_STREQ(buffer, "ab\ncd");
    EXPECT_EQ(static_cast<unsigned char>(buffer[6]), kGuard);
    // again, onto the joined text
    EXPECT_EQ(lsprintf(buffer, "%s\n%s", buffer, "efg"), 9);
    EXPECT_STREQ(buffer, "ab\ncd\nefg");
    // an empty text in place, and a width the text already fills
    buffer[0] = '\0';
    EXPECT_EQ(lsprintf(buffer, "%s\n%s", buffer, "x"), 2);
    EXPECT_STREQ(buffer, "\nx");
    std::strcpy(buffer, "abc");
    EXPECT_EQ(lsprintf(buffer, "%3s|", buffer), 4);
    EXPECT_STREQ(buffer, "abc|");
    // a text longer than the first bytes that are copied one at a time
    const std::string longText = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::strcpy(buffer, longText.substr(0, 20).c_str());
    EXPECT_EQ(lsprintf(buffer, "%s\n%s", buffer, "tail"), 25);
    EXPECT_EQ(std::string(buffer), longText.substr(0, 20) + "\ntail");
    // conversions that write nothing before the text leave it intact
    std::strcpy(buffer, "xyz");
    EXPECT_EQ(lsprintf(buffer, "%.0d%.0u%.0x%c%s|", 0, 0, 0, 0, buffer), 4);
    EXPECT_STREQ(buffer, "xyz|");
}

// A text that overlaps the output in any other way is outside the contract, but its copy still
// behaves like a move of the text as it stands when the directive starts, and never runs past
// it.
TEST(Lsprintf, OverlappingTextStaysBounded) {
    struct Overlap {
        const char* format;
        size_t textOffset; // where the 's' argument starts in the buffer
        const char* initial;
        const char* expected;
    };
    const Overlap cases[] = {
        {"x%s", 0, "abcdef", "xxbcdef"},
        {"x%s", 0, "abcdefghijklmnopqrstuvwxyz", "xxbcdefghijklmnopqrstuvwxyz"},
        {"xyz%s", 1, "abcdefghij", "xyzyzdefghij"},
        {"%s", 2, "abcdef", "cdef"},
        {"%.3s", 2, "abcdef", "cde"},
        {"x%8s|", 0, "abc", "x     x  |"}, // the fill lands on the text first
    };
    for (const Overlap& c : cases) {
        SCOPED_TRACE(c.format);
        Guarded buffer(96);
        char* b = buffer.Data();
        std::strcpy(b, c.initial);
        int32_t result = lsprintf(b, c.format, b + c.textOffset);
        EXPECT_STREQ(b, c.expected);
        EXPECT_EQ(result, static_cast<int32_t>(std::strlen(c.expected)));
        const size_t used = std::max(std::strlen(c.initial), std::strlen(c.expected)) + 1;
        ASSERT_EQ(buffer.FirstWrittenFrom(used), std::string::npos) << "written past the text";
    }
}

int32_t CallThroughList(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int32_t result = lvsprintf(buffer, format, arguments);
    va_end(arguments);
    return result;
}

TEST(Lvsprintf, TakesTheCallersArgumentList) {
    char buffer[64];
    EXPECT_EQ(CallThroughList(buffer, "%s=%*d|%c", "n", 4, -12, 'z'), 8);
    EXPECT_STREQ(buffer, "n= -12|z");
    EXPECT_EQ(CallThroughList(buffer, "ok%k", 1), -1);
    EXPECT_STREQ(buffer, "ok");
}

} // namespace
