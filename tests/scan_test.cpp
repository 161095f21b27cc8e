// lsscanf and lvsscanf: results, the exact bytes stored through each destination, and the
// destinations (or parts of them) that must stay untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/ltext.h"
#include "tests/support.h"

namespace {

constexpr size_t kSlotSize = 64;
constexpr size_t kSlots = 6;

// What one destination must hold afterwards. Every byte past the expected ones must still be
// the guard byte, so a wider store than the conversion allows (8 bytes for a 32-bit integer, a
// terminator where none belongs) shows.
struct Stored {
    std::string bytes; // empty: untouched
};

Stored Untouched() {
    return {};
}
Stored Int(int32_t v) {
    return {std::string(reinterpret_cast<const char*>(&v), sizeof v)};
}
Stored Float(float v) {
    return {std::string(reinterpret_cast<const char*>(&v), sizeof v)};
}
Stored Double(double v) {
    return {std::string(reinterpret_cast<const char*>(&v), sizeof v)};
}
// Characters written, with no terminator ('c', or a scan set cut off by the end of the input).
Stored Chars(const std::string& s) {
    return {s};
}
// Characters written and terminated ('s', a matched scan set).
Stored Text(const std::string& s) {
    return {s + std::string(1, '\0')};
}

struct ScanCase {
    std::string input;
    std::string format;
    int32_t result;
    std::vector<Stored> stored; // destinations not listed must stay untouched
};

std::string Describe(const ScanCase& c) {
    std::string s = "input \"";
    for (const char byte : c.input) {
        const unsigned char ch = static_cast<unsigned char>(byte);
        if (ch >= 0x20 && ch < 0x7F) {
            s += static_cast<char>(ch);
        } else {
            static const char kHex[] = "0123456789abcdef";
            s += "\\x";
            s += kHex[ch >> 4];
            s += kHex[ch & 15];
        }
    }
    return s + "\" format \"" + c.format + "\"";
}

std::string Hex(const unsigned char* p, size_t n) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kHex[p[i] >> 4];
        s += kHex[p[i] & 15];
        s += ' ';
    }
    return s;
}

void RunCases(std::initializer_list<ScanCase> cases) {
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        alignas(8) unsigned char slot[kSlots][kSlotSize];
        std::memset(slot, kGuard, sizeof slot);
        const int32_t result = lsscanf(c.input.c_str(), c.format.c_str(), slot[0], slot[1], slot[2],
                                       slot[3], slot[4], slot[5]);
        EXPECT_EQ(result, c.result);
        for (size_t i = 0; i < kSlots; ++i) {
            unsigned char expected[kSlotSize];
            std::memset(expected, kGuard, sizeof expected);
            if (i < c.stored.size())
                std::memcpy(expected, c.stored[i].bytes.data(), c.stored[i].bytes.size());
            EXPECT_EQ(Hex(slot[i], kSlotSize), Hex(expected, kSlotSize)) << "destination " << i;
        }
    }
}

const std::string kThirtyNineZeros(39, '0');

TEST(Lsscanf, EndOfInputAndLiterals) {
    RunCases({
        {"", "%d", -1, {}},
        {"  ", "%d", -1, {}},
        {"\t\n\v\f\r ", "%d", -1, {}},
        {"abc", "%d", 0, {}},
        {"abc", "", 0, {}},
        {"", "", 0, {}},
        // An unmatched literal is pushed back and skipped.
        {"abc", "x%s", 1, {Text("abc")}},
        {"x5", "x%d", 1, {Int(5)}},
        {"5", "x%d", 1, {Int(5)}},
        // The pushed-back 'b' is what '%d' then sees, so it fails.
        {"b1", "a%d", 0, {}},
        // The input ending at a literal ends the call with 0 only while nothing is stored.
        {"", "x", 0, {}},
        {"", "x%d", 0, {}},
        {"5", "%dxyz", 1, {Int(5)}},
        {"5", "%dx%d", 1, {Int(5)}},
        {"5 abc", "%d %d", 1, {Int(5), Untouched()}},
        {"1 2 3", "%d %d", 2, {Int(1), Int(2)}},
        {"1:2", "%d:%d", 2, {Int(1), Int(2)}},
    });
}

TEST(Lsscanf, WhiteSpaceClasses) {
    RunCases({
        // Input white space is 0x09 to 0x0D and the space.
        {"\t\n\v\f\r 7", "%d", 1, {Int(7)}},
        // Bytes 0x80 and above are in no class: neither white space nor digits.
        {"\xA0\x85x y", "%s", 1, {Text("\xA0\x85x")}},
        {"\xB9", "%d", 0, {}},
        // Only a space, a tab or a line feed in the format skips white space; other control
        // characters are literals, which do not match and are skipped.
        {"a  b", "%c %c", 2, {Chars("a"), Chars("b")}},
        {"a  b", "%c\t%c", 2, {Chars("a"), Chars("b")}},
        {"a  b", "%c\n%c", 2, {Chars("a"), Chars("b")}},
        {"a  b", "%c\r%c", 2, {Chars("a"), Chars(" ")}},
        {"a  b", "%c\v%c", 2, {Chars("a"), Chars(" ")}},
        {"a\r\nb", "%c %c", 2, {Chars("a"), Chars("b")}},
    });
}

TEST(Lsscanf, ByteFFReadsAsTheEndAndIsConsumed) {
    RunCases({
        {"ab\xFF"
         "cd",
         "%s",
         1,
         {Text("ab")}},
        // The end inside 's' ends the whole call at once.
        {"ab\xFF"
         "cd",
         "%s%s",
         1,
         {Text("ab")}},
        // Ending a field is not ending the input: the byte is consumed and reading goes on.
        {"1\xFF"
         "2",
         "%d%d",
         2,
         {Int(1), Int(2)}},
        {"1", "%d%d", 1, {Int(1)}},
        {" \xFF"
         "5",
         " %d",
         1,
         {Int(5)}},
        {"1.5\xFF"
         "7",
         "%f%d",
         2,
         {Float(1.5f), Int(7)}},
        {"\xFF"
         "5",
         "%d",
         -1,
         {}},
        {"\xFF"
         "5",
         "x%d",
         0,
         {}},
        {"a\xFF"
         "bc",
         "%3c",
         0,
         {Chars("a")}},
        {"ab\xFF"
         "cd",
         "%[abcd]",
         0,
         {Chars("ab")}},
    });
}

TEST(Lsscanf, DirectiveElementsOnlyInTheirPlace) {
    RunCases({
        {"7", "%hd", 1, {Int(7)}},
        {"7", "%ld", 1, {Int(7)}},
        {"1.5", "%$lf", 1, {Double(1.5)}},
        {"1.5", "%*$lf%d", -1, {}},
        {"1.5 4", "%*3$lf%d", 1, {Int(4)}},
        // '%5*d' has the conversion '*'; '%l$d' the conversion '$'; '%lld' the conversion 'l'.
        {"7", "%5*d", 0, {}},
        {"", "%5*d", -1, {}},
        {"7", "%l$d", 0, {}},
        {"7", "%lld", 0, {}},
        {"7", "%h5d", 0, {}},
        // Not conversions; the white space before them is still skipped, so an empty input
        // still gives -1.
        {"7", "%i", 0, {}},
        {"7", "%n", 0, {}},
        {"7", "%X", 0, {}},
        {"7", "%F", 0, {}},
        {"7", "%p", 0, {}},
        {"", "%i", -1, {}},
        {"7 8", "%d %i", 1, {Int(7)}},
        // A directive cut off by the end of the format.
        {"7", "%", 0, {}},
        {"7 8", "%d %5", 1, {Int(7)}},
        {"", "%5", -1, {}},
    });
}

TEST(Lsscanf, IntegerFields) {
    RunCases({
        {"12345", "%3d%d", 2, {Int(123), Int(45)}},
        {"-123", "%2d%d", 2, {Int(-12), Int(3)}},
        {"-1", "%1d", 1, {Int(-1)}},
        {"+5", "%d", 0, {}},
        {"-x", "%d", 0, {}},
        {"-", "%d", 0, {}},
        {"-5", "%u", 1, {Int(-5)}},
        {"4294967295", "%u", 1, {Int(-1)}},
        {"  42abc", "%d%s", 2, {Int(42), Text("abc")}},
        // 32-bit arithmetic that wraps; the destination is always 32 bits, 'h' or 'l' or not.
        {"2147483648", "%d", 1, {Int(INT32_MIN)}},
        {"-2147483648", "%d", 1, {Int(INT32_MIN)}},
        {"4294967297", "%ld", 1, {Int(1)}},
        {"99999999999", "%hd", 1, {Int(1215752191)}},
        // Hexadecimal: both cases, no prefix, no sign.
        {"FF ff", "%x %x", 2, {Int(255), Int(255)}},
        {"aBcDeF", "%x", 1, {Int(0xABCDEF)}},
        {"FFFFFFFF", "%x", 1, {Int(-1)}},
        {"100000001", "%x", 1, {Int(1)}},
        {"fg", "%x%s", 2, {Int(15), Text("g")}},
        {"0x10", "%d%x", 1, {Int(0), Untouched()}},
        {"0x1f", "%x%s", 2, {Int(0), Text("x1f")}},
        {"-5", "%x", 0, {}},
        {"g", "%x", 0, {}},
        // Octal digits only.
        {"789", "%o", 1, {Int(7)}},
        {"789", "%o%d", 2, {Int(7), Int(89)}},
        {"17", "%o", 1, {Int(15)}},
        {"8", "%o", 0, {}},
        {"-5", "%o", 0, {}},
        // A field ended by its width leaves the next character unread.
        {"1234", "%2x%2o", 2, {Int(0x12), Int(034)}},
        {"12 3", "%5d%d", 2, {Int(12), Int(3)}},
        // Suppressed fields are read, not stored and not counted.
        {"1 2", "%*d %d", 1, {Int(2)}},
        {"12", "%*2d%d", -1, {}},
        {"12", "%*d", 0, {}},
        {"x", "%*d", 0, {}},
    });
}

TEST(Lsscanf, FloatFields) {
    const float inf = std::numeric_limits<float>::infinity();
    RunCases({
        {"-1.5", "%f", 1, {Float(-1.5f)}},
        {"+1.5", "%f", 1, {Float(1.5f)}},
        {".5", "%f", 1, {Float(0.5f)}},
        {"-.5", "%f", 1, {Float(-0.5f)}},
        {"-0", "%f", 1, {Float(-0.0f)}},
        {"5.", "%lf", 1, {Double(5.0)}},
        {"5.e2", "%lf", 1, {Double(500.0)}},
        {"e5", "%f", 1, {Float(0.0f)}},
        {"-e5", "%f", 1, {Float(-0.0f)}},
        // All five conversions alike.
        {"1 2 3 4 5",
         "%e %f %g %E %G",
         5,
         {Float(1.0f), Float(2.0f), Float(3.0f), Float(4.0f), Float(5.0f)}},
        {"2.5 2.5 2.5", "%le %lg %lE", 3, {Double(2.5), Double(2.5), Double(2.5)}},
        // The library's own arithmetic, not the nearest double: 3 * 0.1, then * 1e-4, ...
        {"0.3", "%lf", 1, {Double(0.30000000000000004)}},
        {"4.35e2", "%lf", 1, {Double(434.99999999999994)}},
        {"3e-5", "%lf", 1, {Double(3.0000000000000008e-05)}},
        {"0.3", "%f", 1, {Float(0.3f)}},
        // Every character counts against the width: sign, digits, point, exponent.
        {"1.25", "%3f", 1, {Float(1.2f)}},
        {"1.25", "%3f%d", 2, {Float(1.2f), Int(5)}},
        {"-12", "%2f", 1, {Float(-1.0f)}},
        {"-12", "%2f%d", 2, {Float(-1.0f), Int(2)}},
        {"-1.", "%3f", 1, {Float(-1.0f)}},
        {"-1.5", "%3f%d", 2, {Float(-1.0f), Int(5)}},
        {"-5", "%1f", 0, {}},
        {"1e5", "%2f", 0, {}},
        {"1e-5", "%3f", 0, {}},
        {"1e+5", "%4lf", 1, {Double(100000.0)}},
        {"1e+55", "%4lf%d", 2, {Double(100000.0), Int(5)}},
        {"12e1", "%2lf%s", 2, {Double(12.0), Text("e1")}},
        // Without a digit of the mantissa, or after an 'e' without a digit, the field fails.
        {"1e", "%f", 0, {}},
        {"1.5e", "%f", 0, {}},
        {"1.5e-", "%f", 0, {}},
        {".", "%f", 0, {}},
        {"-", "%f", 0, {}},
        {"+", "%f", 0, {}},
        {"x", "%f", 0, {}},
        // Scaling limits every nonzero exponent to the float range and counts it modulo 512.
        {"1e400", "%lf", 1, {Double(3.4028234663852886e38)}},
        {"-1e400", "%lf", 1, {Double(-3.4028234663852886e38)}},
        {"1e400", "%f", 1, {Float(std::numeric_limits<float>::max())}},
        {"1e512", "%lf", 1, {Double(1.0)}},
        {"1e513", "%lf", 1, {Double(10.0)}},
        // Only long digit strings without exponent go beyond the float range: a float
        // destination then gets an infinity, a double one the unlimited value.
        {"1" + kThirtyNineZeros, "%f", 1, {Float(inf)}},
        {"-1" + kThirtyNineZeros, "%f", 1, {Float(-inf)}},
        {"1" + kThirtyNineZeros, "%lf", 1, {Double(9.999999999999998e38)}},
        // The decimal point; ',' is not one.
        {"1,5", "%f", 1, {Float(1.0f)}},
        {"1,5", "%f%s", 2, {Float(1.0f), Text(",5")}},
        {"1.5", "%$f", 1, {Float(1.5f)}},
        {"1.5.5", "%lf%s", 2, {Double(1.5), Text(".5")}},
        {"1.5", "%*f", 0, {}},
        {"1.5 2", "%*f%f", 1, {Float(2.0f)}},
    });
}

TEST(Lsscanf, FloatDefaultWidthIsAThousandCharacters) {
    const std::string zeros(1000, '0');
    RunCases({
        {zeros + "5", "%lf%d", 2, {Double(0.0), Int(5)}},
        {"-" + zeros.substr(1) + "5", "%lf%d", 2, {Double(-0.0), Int(5)}},
        {zeros.substr(1) + "5", "%lf", 1, {Double(5.0)}},
    });
}

TEST(Lsscanf, StringFields) {
    RunCases({
        {"abcdef", "%3s%s", 2, {Text("abc"), Text("def")}},
        {"abc", "%1s%s", 2, {Text("a"), Text("bc")}},
        {"  abc  def ", "%s%s", 2, {Text("abc"), Text("def")}},
        // White space ends the field and is pushed back; the width pushes nothing back.
        {"ab cd", "%s%c", 2, {Text("ab"), Chars(" ")}},
        {"abc", "%2s%c", 2, {Text("ab"), Chars("c")}},
        // Ended by the input: counted, and the call ends.
        {"abc", "%s%d", 1, {Text("abc")}},
        {"abc", "%*s", 0, {}},
        {"abc ", "%*s%d", -1, {}},
        {"abc def", "%*s%s", 1, {Text("def")}},
    });
}

TEST(Lsscanf, CharFields) {
    RunCases({
        {" x", "%c", 1, {Chars(" ")}},
        {"a b", "%c%c%c", 3, {Chars("a"), Chars(" "), Chars("b")}},
        {"a b c", "%5c", 1, {Chars("a b c")}},
        {"abc", "%*c%c", 1, {Chars("b")}},
        // Too few characters: not counted, what was read stays, no terminator.
        {"ab", "%5c", 0, {Chars("ab")}},
        {"", "%c", 0, {}},
        {"a", "%c%c", 1, {Chars("a")}},
        {"ab", "%*5c", 0, {}},
    });
}

TEST(Lsscanf, ScanSetFields) {
    RunCases({
        {"abx", "%[abc]x", 1, {Text("ab")}},
        {"x", "%[abc]", 1, {Text("")}},
        // Into the end of the input: not counted, not terminated.
        {"abc", "%[abc]", 0, {Chars("abc")}},
        {"", "%[abc]", -1, {}},
        {"ab", "%*[ab]", -1, {}},
        {"1 ab", "%d %[ab]", 1, {Int(1), Chars("ab")}},
        {"1 ", "%d %[ab]", 1, {Int(1)}},
        // No ranges: '-' is a member like any other.
        {"123", "%1[0-9]%s", 2, {Text(""), Text("123")}},
        {"0-9x", "%[0-9]%s", 2, {Text("0-9"), Text("x")}},
        {"a-b", "%[-a]", 1, {Text("a-")}},
        // Negated sets.
        {"xyz", "%[^x]", 1, {Text("")}},
        {"ab cd\tx", "%[^x]", 1, {Text("ab cd\t")}},
        {"\xE4\xF6x", "%[^x]x", 1, {Text("\xE4\xF6")}},
        {"\xE4\xE4\xF6", "%[\xE4]%s", 2, {Text("\xE4\xE4"), Text("\xF6")}},
        {"ab", "%[^]", 0, {Chars("ab")}},
        // The first ']' closes the set, so ']' is never a member and "[]" is empty.
        {"x", "%[]", 1, {Text("")}},
        {"]a", "%[]]%c", 2, {Text(""), Chars("a")}},
        {"]a", "%[]a]", 1, {Text("")}},
        // No white space is skipped.
        {" a", "%[a]", 1, {Text("")}},
        {" ab", "%[ a]%s", 2, {Text(" a"), Text("b")}},
        // The width ends the field and pushes nothing back.
        {"aaab", "%2[a]%c", 2, {Text("aa"), Chars("a")}},
        {"aaab", "%*2[a]%s", 1, {Text("ab")}},
        // An unclosed set ends the call, with the count, never -1.
        {"abc", "%[abc", 0, {}},
        {"", "%[abc", 0, {}},
        {"1 abc", "%d %[abc", 1, {Int(1)}},
    });
}

TEST(Lsscanf, PercentConversion) {
    RunCases({
        {"%5", "%%%d", 1, {Int(5)}},
        {"  %  5", "%%%d", 1, {Int(5)}},
        {"a", "%%", 0, {}},
        {"", "%%", -1, {}},
        {"5%", "%d%%%d", 1, {Int(5)}},
        {"%%", "%*%", 0, {}},
    });
}

// The widest fields that nothing limits but the default widths.
TEST(Lsscanf, TextDefaultWidthIs65535) {
    const std::string run(65535, 'a');
    std::vector<char> first(65536 + 16, static_cast<char>(kGuard));
    std::vector<char> second(16, static_cast<char>(kGuard));
    const std::string input = run + "bc";

    ASSERT_EQ(lsscanf(input.c_str(), "%s%s", first.data(), second.data()), 2);
    EXPECT_EQ(std::string(first.data()), run);
    EXPECT_EQ(static_cast<unsigned char>(first[65536]), kGuard);
    EXPECT_EQ(std::string(second.data()), "bc");

    std::fill(first.begin(), first.end(), static_cast<char>(kGuard));
    std::fill(second.begin(), second.end(), static_cast<char>(kGuard));
    ASSERT_EQ(lsscanf(input.c_str(), "%[a]%s", first.data(), second.data()), 2);
    EXPECT_EQ(std::string(first.data()), run);
    EXPECT_EQ(static_cast<unsigned char>(first[65536]), kGuard);
    EXPECT_EQ(std::string(second.data()), "bc");
}

int32_t ScanThroughList(const char* input, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t result = lvsscanf(input, format, args);
    va_end(args);
    return result;
}

TEST(Lvsscanf, TakesTheDestinationsFromTheList) {
    int32_t i = 0;
    double d = 0;
    char s[8] = {};
    EXPECT_EQ(ScanThroughList("7 2.5 ok", "%d %lf %s", &i, &d, s), 3);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 2.5);
    EXPECT_STREQ(s, "ok");
}

// A floating-point field without width reads a number exactly as latof does; random numbers
// of every shape catch a reader that takes shortcuts with the digits.
TEST(Lsscanf, FloatFieldsMatchLatofOnRandomNumbers) {
    std::mt19937 rng(20261223);
    auto digits = [&](int max) {
        std::string s;
        const int n = std::uniform_int_distribution<int>(0, max)(rng);
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (rng() % 4 == 0)
            text += rng() % 2 ? '-' : '+';
        std::string mantissa = digits(25);
        if (rng() % 3 != 0)
            mantissa += "." + digits(25);
        if (mantissa.find_first_of("0123456789") == std::string::npos)
            mantissa = "0" + mantissa;
        text += mantissa;
        if (rng() % 2 == 0) {
            text += rng() % 2 ? 'e' : 'E';
            const auto sign = rng() % 3;
            if (sign != 0)
                text += sign == 1 ? '-' : '+';
            text += static_cast<char>('0' + rng() % 10) + digits(3);
        }
        const double expected = latof(text.c_str(), 1);
        double d = 1234.0;
        float f = 1234.0f;
        ASSERT_EQ(lsscanf((text + " " + text).c_str(), "%lf%f", &d, &f), 2) << text;
        uint64_t gotBits, expectedBits;
        std::memcpy(&gotBits, &d, sizeof d);
        std::memcpy(&expectedBits, &expected, sizeof expected);
        ASSERT_EQ(gotBits, expectedBits) << text;
        if (std::fabs(expected) <= std::numeric_limits<float>::max()) {
            const float narrowed = static_cast<float>(expected);
            ASSERT_EQ(std::memcmp(&f, &narrowed, sizeof f), 0) << text;
        }
    }
}

} // namespace
