// lsprintf against a literal model of the integer, character and text conversions: the
// fill counters written out step by step as loops, on randomly composed directives. The
// engine takes shortcuts (bare directives, fills computed at once, branch-free signs) that
// must never change a character.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "text/ltext.h"
#include "tests/support.h"

namespace {

// One random directive with the arguments it may need. starWidth and starPrecision count only
// where the matching text holds '*', and text only for 's'.
struct Directive {
    std::string flags; // any of "-+ #$", in any order and number
    bool zero = false;
    // Kept as text so that a number beyond 32 bits, such as 4294967301, reaches the engine as
    // written.
    std::string widthText;     // digits, "*" or empty
    std::string precisionText; // ".", ".digits", ".*" or empty
    bool longSize = false;
    char conversion = 'd';
    int32_t starWidth = 0;
    int32_t starPrecision = 0;
    int32_t value = 0;
    const char* text = "";

    // The '0' must follow all the flags, because a flag after it makes the directive fail. The
    // angle brackets make a missing or extra space at either end of the field show.
    std::string Format() const {
        return "<%" + flags + (zero ? "0" : "") + widthText + precisionText +
               (longSize ? "l" : "") + conversion + ">";
    }
};

// Unsigned arithmetic wraps modulo 2^32 without overflow: 4294967301 gives 5, and 2147483648 gives
// INT32_MIN, a width that writes no fill.
int32_t DigitsValue(const std::string& digits) {
    uint32_t v = 0;
    for (char c : digits)
        v = v * 10u + static_cast<uint32_t>(c - '0');
    return static_cast<int32_t>(v);
}

// The model: the working counters exactly as described, in 64 bits so that nothing wraps.
struct Model {
    std::string out;
    // A precision of -1 stands for none given.
    int64_t width = 0, precision = -1;
    bool leftJustify = false;

    void PadBeforePrefix(int64_t n, const std::string& digits) {
        int64_t m = std::max<int64_t>(n + static_cast<int64_t>(digits.size()), precision);
        if (!leftJustify)
            while (width > m) {
                out += ' ';
                --width;
            }
        width -= n;
        precision -= n;
    }
    void EmitField(const std::string& text, char fill) {
        int64_t l = static_cast<int64_t>(text.size());
        if (!leftJustify)
            while (width > std::max(l, precision)) {
                out += ' ';
                --width;
            }
        if (fill == '0')
            while (precision > l) {
                out += '0';
                --precision;
                --width;
            }
        out += text;
        width -= l;
        while (precision > l) {
            out += fill;
            --precision;
            --width;
        }
        if (leftJustify)
            while (width > 0) {
                out += ' ';
                --width;
            }
    }
};

// The digits of v with none for zero, so that the precision alone gives zero its places.
std::string ModelDigits(uint32_t v, uint32_t base, const char* letters) {
    return v == 0 ? std::string() : Digits(v, base, letters);
}

std::string Expected(const Directive& d) {
    Model m;
    m.leftJustify = d.flags.find('-') != std::string::npos;
    bool plus = d.flags.find('+') != std::string::npos;
    bool space = d.flags.find(' ') != std::string::npos;
    bool alternate = d.flags.find('#') != std::string::npos;
    if (d.widthText == "*")
        m.width = d.starWidth;
    else if (!d.widthText.empty())
        m.width = DigitsValue(d.widthText);
    if (d.precisionText == ".*")
        m.precision = d.starPrecision;
    else if (d.precisionText.size() > 1)
        m.precision = DigitsValue(d.precisionText.substr(1));
    const bool given = m.precision != -1;
    const uint32_t u = static_cast<uint32_t>(d.value);
    if (d.conversion != '%' && d.conversion != 'c' && d.conversion != 's')
        m.precision = d.zero ? (m.width > 0 ? m.width : 1) : (given ? m.precision : 1);
    switch (d.conversion) {
    case '%':
        return "<%>";
    case 'd': {
        std::string digits = ModelDigits(d.value < 0 ? 0u - u : u, 10, "0123456789");
        char sign = d.value < 0 ? '-' : plus ? '+' : space ? ' ' : '\0';
        if (sign != '\0') {
            if (d.value == 0 && m.precision > 0 && m.precision <= 1)
                digits = "0"; // zero keeps its digit behind a sign
            m.PadBeforePrefix(1, digits);
            m.out += sign;
        }
        m.EmitField(digits, '0');
        break;
    }
    case 'u':
        m.EmitField(ModelDigits(u, 10, "0123456789"), '0');
        break;
    case 'o': {
        std::string digits = ModelDigits(u, 8, "01234567");
        if (alternate && (digits.empty() || digits[0] != '0'))
            digits = "0" + digits;
        m.EmitField(digits, '0');
        break;
    }
    case 'x':
    case 'X': {
        std::string digits =
            ModelDigits(u, 16, d.conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF");
        if (alternate) {
            if (u == 0 && m.precision > 0 && m.precision <= 2)
                digits = "0"; // zero keeps its digit behind the prefix
            m.PadBeforePrefix(2, digits);
            m.out += '0';
            m.out += d.conversion;
        }
        m.EmitField(digits, '0');
        break;
    }
    case 'c': {
        if (!given)
            m.precision = 0;
        char ch = static_cast<char>(u & 0xFF);
        m.EmitField(ch != '\0' ? std::string(1, ch) : std::string(), ' ');
        break;
    }
    case 's': {
        if (!given)
            m.precision = 0;
        int64_t l = static_cast<int64_t>(std::strlen(d.text));
        int64_t p = std::min(m.precision, l);
        if (p != 0 && p < l) {
            if (p > 0)
                m.out.append(d.text, static_cast<size_t>(p));
        } else {
            m.precision = p;
            m.EmitField(d.text, ' ');
        }
        break;
    }
    }
    return "<" + m.out + ">";
}

// The engine reads its arguments in order, so each '*' value is passed only where the format asks
// for it, width first.
int32_t Format(char* buffer, const Directive& d) {
    const std::string f = d.Format();
    const bool sw = d.widthText == "*", sp = d.precisionText == ".*";
    if (d.conversion == 's') {
        if (sw && sp)
            return lsprintf(buffer, f.c_str(), d.starWidth, d.starPrecision, d.text);
        if (sw)
            return lsprintf(buffer, f.c_str(), d.starWidth, d.text);
        if (sp)
            return lsprintf(buffer, f.c_str(), d.starPrecision, d.text);
        return lsprintf(buffer, f.c_str(), d.text);
    }
    if (sw && sp)
        return lsprintf(buffer, f.c_str(), d.starWidth, d.starPrecision, d.value);
    if (sw)
        return lsprintf(buffer, f.c_str(), d.starWidth, d.value);
    if (sp)
        return lsprintf(buffer, f.c_str(), d.starPrecision, d.value);
    return lsprintf(buffer, f.c_str(), d.value);
}

TEST(LsprintfModel, RandomDirectivesMatchTheCounters) {
    // The fixed seed repeats the same directives on each run; adding or reordering draws in the
    // loop changes all that follow.
    std::mt19937 random(20261223);
    auto pick = [&random](auto const& options) {
        // The array must arrive by reference, or sizeof would measure a pointer.
        return options[random() % (sizeof(options) / sizeof(options[0]))];
    };
    const char* const widths[] = {"",   "",   "",  "1", "3",          "5",         "8",
                                  "12", "20", "*", "*", "4294967301", "2147483648"};
    const char* const precisions[] = {"",   "",   "",   ".",   ".0", ".1", ".2",
                                      ".3", ".5", ".9", ".14", ".*", ".*"};
    const int32_t stars[] = {-1, -2, -5, 0, 1, 2, 3, 6, 11, 25, INT32_MIN, INT32_MIN + 1};
    const int32_t values[] = {0,   1,     -1,   7,          -7,        42,        255,
                              -42, 65535, 1000, 2147483647, INT32_MIN, 123456789, -987654321};
    const char* const texts[] = {"", "a", "hello", "0123456789abcdefXYZ", "\xE4\xF6\xFC"};
    const char conversions[] = "duoxXcs%";
    char buffer[512];
    for (int i = 0; i < 30000; ++i) {
        Directive d;
        for (int n = static_cast<int>(random() % 4); n > 0; --n)
            d.flags += "-+ #$"[random() % 5];
        d.zero = random() % 3 == 0;
        d.widthText = pick(widths);
        d.precisionText = pick(precisions);
        d.longSize = random() % 5 == 0;
        // The 8 leaves out the string's terminator, which pick would include.
        d.conversion = conversions[random() % 8];
        d.starWidth = pick(stars);
        d.starPrecision = pick(stars);
        d.value = random() % 4 == 0 ? static_cast<int32_t>(random()) : pick(values);
        // Values up to 299 reach past one byte, and both 0 and 256 give the zero byte.
        if (d.conversion == 'c')
            d.value = static_cast<int32_t>(random() % 300);
        d.text = pick(texts);
        const std::string expected = Expected(d);
        SCOPED_TRACE(d.Format());
        int32_t result = Format(buffer, d);
        ASSERT_EQ(std::string(buffer), expected);
        ASSERT_EQ(result, static_cast<int32_t>(expected.size()));
    }
}

} // namespace
