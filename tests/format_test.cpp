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

namespace {

using Call = std::function<int32_t(char*)>;

template <typename... Args> Call Fmt(const char* format, Args... args) {
    return [=](char* buffer) { return lsprintf(buffer, format, args...); };
}

struct FormatCase {
    const char* label; // the format as written in the row, for failure messages
    Call call;
    std::string expected;
    int32_t result; // kLength: the length of expected
};

constexpr int32_t kLength = INT32_MIN;
constexpr unsigned char kCanary = 0xA5;

// Runs one row into a buffer full of canary bytes: the text, the result, and that every byte
// after the terminator is untouched.
void CheckCase(const FormatCase& c) {
    SCOPED_TRACE(c.label);
    unsigned char buffer[256];
    std::memset(buffer, kCanary, sizeof buffer);
    int32_t result = c.call(reinterpret_cast<char*>(buffer));
    std::string text(reinterpret_cast<char*>(buffer));
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(result, c.result == kLength ? static_cast<int32_t>(c.expected.size()) : c.result);
    for (size_t i = text.size() + 1; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], kCanary) << "written past the terminator at " << i;
}

#define ROW(format, ...) #format, Fmt(format, ##__VA_ARGS__)

TEST(Lsprintf, EdgeCaseTable) {
    const FormatCase cases[] = {
        {ROW(""), "", kLength},
        {ROW("plain"), "plain", kLength},
        // zero and the precision
        {ROW("%d", 0), "0", kLength},
        {ROW("%.0d", 0), "", kLength},
        {ROW("%.d", 0), "0", kLength},
        {ROW("%.*d", -1, 0), "0", kLength},
        {ROW("%.*d", -3, 0), "", kLength},
        // width, justification, signs
        {ROW("%5d", 42), "   42", kLength},
        {ROW("%-5d|", 42), "42   |", kLength},
        {ROW("%+5d", 42), "  +42", kLength},
        {ROW("% d", 42), " 42", kLength},
        {ROW("% +d", 5), "+5", kLength},
        {ROW("%+ d", 5), "+5", kLength},
        {ROW("%+u", 5), "5", kLength},
        {ROW("%+o", 5), "5", kLength},
        {ROW("% x", 5), "5", kLength},
        // the '0' flag takes the precision from the width
        {ROW("%05d", -42), "-0042", kLength},
        {ROW("%-05d|", -42), "-0042|", kLength},
        {ROW("% 05d", 7), " 0007", kLength},
        {ROW("%+05d", 0), "+0000", kLength},
        {ROW("%08.3d", 42), "00000042", kLength},
        {ROW("%0*d|", 6, -5), "-00005|", kLength},
        {ROW("%0*d|", -6, -5), "-5|", kLength},
        {ROW("%00d", 5), "5", kLength},
        {ROW("%007d", 5), "0000005", kLength},
        // the sign counts against the precision
        {ROW("%+.4d", 42), "+042", kLength},
        {ROW("%.4d", -42), "-042", kLength},
        {ROW("%+.2d", 0), "+0", kLength},
        {ROW("%.10d", -2147483647), "-2147483647", kLength},
        {ROW("%d", INT32_MIN), "-2147483648", kLength},
        {ROW("%12d", INT32_MIN), " -2147483648", kLength},
        // unsigned conversions
        {ROW("%u", -1), "4294967295", kLength},
        {ROW("%x", -1), "ffffffff", kLength},
        {ROW("%o", -1), "37777777777", kLength},
        {ROW("%#o", -1), "037777777777", kLength},
        {ROW("%#x", 255), "0xff", kLength},
        {ROW("%#X", 171), "0XAB", kLength},
        {ROW("%#010x", 255), "0x000000ff", kLength},
        {ROW("%#10.4x", 255), "      0xff", kLength},
        {ROW("%#.3x", 0), "0x0", kLength},
        {ROW("%#-6x|", 31), "0x1f  |", kLength},
        {ROW("%#-06x|", 31), "0x001f|", kLength},
        {ROW("%x", 0), "0", kLength},
        {ROW("%.3x", 0), "000", kLength},
        {ROW("%X", 11259375), "ABCDEF", kLength},
        {ROW("%o", 8), "10", kLength},
        {ROW("%#o", 8), "010", kLength},
        {ROW("%#o", 0), "0", kLength},
        {ROW("%#.5o", 8), "00010", kLength},
        {ROW("%#.2o", 8), "010", kLength},
        // characters: the precision adds trailing spaces
        {ROW("%c", 65), "A", kLength},
        {ROW("%.3c|", 65), "A  |", kLength},
        {ROW("%5.3c|", 65), "  A  |", kLength},
        {ROW("%-5.3c|", 65), "A    |", kLength},
        {ROW("%05c|", 65), "    A|", kLength},
        {ROW("%.*c|", -4, 65), "A|", kLength},
        {ROW("%c", 321), "A", kLength},
        {ROW("%c", 0), "", 0},
        {ROW("%3c|", 0), "   |", kLength},
        // texts: a cutting precision writes no fill, 0 writes the whole text
        {ROW("%s", "hello"), "hello", kLength},
        {ROW("%.2s|", "hello"), "he|", kLength},
        {ROW("%10.2s|", "hello"), "he|", kLength},
        {ROW("%-10.2s|", "hello"), "he|", kLength},
        {ROW("%.0s|", "hello"), "hello|", kLength},
        {ROW("%8s|", "hello"), "   hello|", kLength},
        {ROW("%-8s|", "hello"), "hello   |", kLength},
        {ROW("%.*s|", -1, "hello"), "hello|", kLength},
        {ROW("%.*s|", -5, "hello"), "|", kLength},
        {ROW("%.5s|", "abc"), "abc|", kLength},
        {ROW("%05s|", "ab"), "   ab|", kLength},
        {ROW("%3.1s|", ""), "   |", kLength},
        {ROW("%3s|", ""), "   |", kLength},
        // '%' ignores everything but still takes a '*' argument
        {ROW("%%"), "%", kLength},
        {ROW("%-5%"), "%", kLength},
        {ROW("%5%"), "%", kLength},
        {ROW("%*%%d|", 9, 3), "%3|", kLength},
        // '*' widths and precisions
        {ROW("%*d|", -5, 42), "42|", kLength},
        {ROW("%-*d|", 4, 7), "7   |", kLength},
        {ROW("%-*d|", -4, 7), "7|", kLength},
        {ROW("%*.*d|", 6, 3, 7), "   007|", kLength},
        {ROW("%4294967301d|", 1), "    1|", kLength},
        // 'l' and '$' change nothing here
        {ROW("%ld", -7), "-7", kLength},
        {ROW("%lx", 255), "ff", kLength},
        {ROW("%lu", -1), "4294967295", kLength},
        {ROW("%lc", 66), "B", kLength},
        {ROW("%ls", "xy"), "xy", kLength},
        {ROW("%$d", 12), "12", kLength},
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
        {ROW("%+d", 0), "+0", kLength},       {ROW("% d", 0), " 0", kLength},
        {ROW("%#x", 0), "0x0", kLength},      {ROW("%#X", 0), "0X0", kLength},
        {ROW("%#5x|", 0), "  0x0|", kLength}, {ROW("%#-5x|", 0), "0x0  |", kLength},
        {ROW("%+0d", 0), "+0", kLength},      {ROW("%+.1d", 0), "+0", kLength},
        {ROW("%+4d|", 0), "  +0|", kLength},  {ROW("%-+4d|", 0), "+0  |", kLength},
        {ROW("%#02x", 0), "0x0", kLength},    {ROW("%#.2x", 0), "0x0", kLength},
        {ROW("%+.3d", 0), "+00", kLength},    {ROW("%+.0d", 0), "+", kLength},
        {ROW("%#.0x", 0), "0x", kLength},     {ROW("%+.*d", -3, 0), "+", kLength},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

TEST(Lsprintf, NullTextIsWrittenAsNullMarker) {
    const char* none = nullptr;
    const FormatCase cases[] = {
        {ROW("%s", none), "(null)", kLength},       {ROW("%8s|", none), "  (null)|", kLength},
        {ROW("%-8s|", none), "(null)  |", kLength}, {ROW("%.3s|", none), "(nu|", kLength},
        {ROW("a%sb", none), "a(null)b", kLength},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// Extremes that wrap or overflow in a careless reimplementation: digit widths wrap modulo
// 2^32 like latoi, and a sign or prefix charged to a counter near -2^31 must not turn it into
// a huge fill.
TEST(Lsprintf, ExtremeCounts) {
    const FormatCase cases[] = {
        {ROW("%2147483648d|", 1), "1|", kLength},   // wraps to -2^31: no fill
        {ROW("%4294967295d|", 1), "1|", kLength},   // wraps to -1
        {ROW("%4294967299d|", 1), "  1|", kLength}, // wraps to 3
        {ROW("%.4294967299d|", 1), "001|", kLength},
        {ROW("%+*d|", INT32_MIN, 5), "+5|", kLength},
        {ROW("%-+*d|", INT32_MIN, 5), "+5|", kLength},
        {ROW("%#*x|", INT32_MIN, 255), "0xff|", kLength},
        {ROW("%-#*x|", INT32_MIN + 1, 255), "0xff|", kLength},
        {ROW("%-*s|", INT32_MIN, "abc"), "abc|", kLength},
        {ROW("%-*c|", INT32_MIN, 65), "A|", kLength},
        {ROW("%-*d|", INT32_MIN, INT32_MIN), "-2147483648|", kLength},
        {ROW("%+.*d|", INT32_MIN, 5), "+5|", kLength},
        {ROW("%#.*x|", INT32_MIN, 1), "0x1|", kLength},
        {ROW("%.*c|", INT32_MIN, 65), "A|", kLength},
        {ROW("%.*s|", INT32_MIN, "abc"), "|", kLength},
        {ROW("%.*s|", INT32_MIN, ""), "|", kLength},
        {ROW("%.*d|", -2, 5), "5|", kLength},
        {ROW("%.12d", INT32_MIN), "-02147483648", kLength},
        {ROW("%012d", INT32_MIN), "-02147483648", kLength},
        {ROW("%+d", INT32_MIN), "-2147483648", kLength},
        {ROW("%u", INT32_MIN), "2147483648", kLength},
        {ROW("%x", INT32_MIN), "80000000", kLength},
        {ROW("%d", INT32_MAX), "2147483647", kLength},
        {ROW("%+d", INT32_MAX), "+2147483647", kLength},
        {ROW("%20d|", 1), "                   1|", kLength},
        {ROW("%-20d|", -1), "-1                  |", kLength},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// The grammar around the flags, the '0' flag, 'l' and the arguments of '*'.
TEST(Lsprintf, DirectiveGrammar) {
    const FormatCase cases[] = {
        {ROW("%--5d|", 1), "1    |", kLength},
        {ROW("%++d", 1), "+1", kLength},
        {ROW("%##x", 255), "0xff", kLength},
        {ROW("%$5d", 5), "    5", kLength},
        {ROW("%+-#$ 5x|", 10), "0xa  |", kLength},
        {ROW("%-05d|", 3), "00003|", kLength}, // '0' after '-' still sets the precision
        {ROW("%0.3d", 5), "5", kLength},       // '0' with no width: a given precision is ignored
        {ROW("%0d", -5), "-5", kLength},
        {ROW("%5$d", 1), "", -1},  // flags only before the width
        {ROW("%5l5d", 1), "", -1}, // 'l' ends the width
        {ROW("%*5d", 3, 1), "", -1},
        {ROW("%.*5d", 3, 1), "", -1},
        {ROW("%*.3q", 7), "", -1},
        {ROW("%*.*%%d", 1, 2, 9), "%9", kLength}, // both '*' arguments are taken
        {ROW("a%db%sc%%%u", 1, "x", 2u), "a1bxc%2", kLength},
        {ROW("%d%d%d", 1, 22, 333), "122333", kLength},
        {ROW("%c%c", 0xE9, -1), "\xE9\xFF", kLength},
        {ROW("%d %ld z", 1, 2, 3), "1 2 z", kLength},
        {ROW("x%d%q%d", 1, 2, 3), "x1", -1},
        {ROW("%#5o|", 8), "  010|", kLength},
        {ROW("% 5d|", -3), "   -3|", kLength},
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// Doubles are 64-bit arguments among 32-bit ones: each conversion must take exactly its own.
// The sign is taken off before the layout, so '+' and ' ' never show for these conversions.
TEST(Lsprintf, FloatingPointArgumentsAmongOthers) {
    const FormatCase cases[] = {
        {ROW("%d %f %d", 1, 2.5, 3), "1 2.500000 3", kLength},
        {ROW("%c%e%c", 65, 1.5, 66), "A1.500000e+000B", kLength},
        {ROW("%s %g %s", "a", 0.5, "b"), "a 0.5 b", kLength},
        {ROW("%*.*f|", 8, 2, 3.14159), "    3.14|", kLength},
        {ROW("%-*.*e|", 12, 1, -2.5, 7), "-2.5e+000   |", kLength},
        {ROW("%lf %lg", 1.5, 2.0), "1.500000 2", kLength},
        {ROW("%+f % e", 1.0, 1.5), "1.000000 1.500000e+000", kLength},
        {ROW("%+f", -1.0), "-1.000000", kLength},
        {ROW("%f", -0.0), "0.000000", kLength},
        {ROW("%.2f%%", 2.5), "2.50%", kLength},
        {ROW("%f%q", 1.5), "1.500000", -1},
        {ROW("%.*f %d", -1, 0.5, 9), "0.500000 9", kLength}, // -1 is no precision
    };
    for (const FormatCase& c : cases)
        CheckCase(c);
}

// Texts around the lengths where copying changes method, plain and within a field.
TEST(Lsprintf, TextsOfEveryLength) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 62}) {
        const std::string t = alphabet.substr(0, n);
        const FormatCase cases[] = {
            {ROW("%s|", t.c_str()), t + "|", kLength},
            {ROW("<%s>%s", t.c_str(), t.c_str()), "<" + t + ">" + t, kLength},
            {ROW("%40s|", t.c_str()), std::string(n < 40 ? 40 - n : 0, ' ') + t + "|", kLength},
            {ROW("%.16s|", t.c_str()), t.substr(0, 16) + "|", kLength},
        };
        SCOPED_TRACE(n);
        for (const FormatCase& c : cases)
            CheckCase(c);
    }
}

// The digit counts and the digit writers against a plain loop, at every power of the base
// and its neighbours (where a count is off by one if anywhere) and over a spread of values.
std::string Digits(uint32_t v, uint32_t base, const char* letters) {
    std::string text;
    do {
        text.insert(text.begin(), letters[v % base]);
        v /= base;
    } while (v != 0);
    return text;
}

TEST(Lsprintf, IntegerDigitsMatchAPlainLoop) {
    std::vector<uint32_t> values = {0, 1, 2, 9, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu};
    for (uint32_t base : {8u, 10u, 16u})
        for (uint64_t p = 1; p <= 0xFFFFFFFFu; p *= base)
            for (int64_t delta = -2; delta <= 2; ++delta)
                if (static_cast<int64_t>(p) + delta >= 0 &&
                    static_cast<int64_t>(p) + delta <= 0xFFFFFFFFll)
                    values.push_back(static_cast<uint32_t>(p + delta));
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
    std::memset(buffer, kCanary, sizeof buffer);
    std::strcpy(buffer, "ab");
    EXPECT_EQ(lsprintf(buffer, "%s\n%s", buffer, "cd"), 5);
    EXPECT_STREQ(buffer, "ab\ncd");
    EXPECT_EQ(static_cast<unsigned char>(buffer[6]), kCanary);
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
        unsigned char buffer[96];
        std::memset(buffer, kCanary, sizeof buffer);
        std::strcpy(reinterpret_cast<char*>(buffer), c.initial);
        char* b = reinterpret_cast<char*>(buffer);
        int32_t result = lsprintf(b, c.format, b + c.textOffset);
        EXPECT_STREQ(b, c.expected);
        EXPECT_EQ(result, static_cast<int32_t>(std::strlen(c.expected)));
        const size_t used = std::max(std::strlen(c.initial), std::strlen(c.expected)) + 1;
        for (size_t i = used; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], kCanary) << "written past the text at " << i;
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
