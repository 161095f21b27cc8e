// lsscanf against a plain reading of its rules on random inputs and formats. The library
// looks ahead instead of reading and pushing back, accumulates digit runs in integers and
// inlines its readers; this reference reads one character at a time, pushes back, and does
// every double step on its own, so any shortcut that changes a result or a stored byte shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "text/directive_grammar.h"
#include "text/ltext.h"
#include "tests/support.h"
#include "text/power_of_ten.h"

namespace {

// Inputs have at most 40 characters, so the longest store is 40 plus a terminator. The rest of
// each slot keeps its guard bytes and shows a write that runs too far.
constexpr size_t kSlotSize = 96;
constexpr int kSlots = 6;

// Holds the state of one call: the read position and the next free destination. Run advances both
// and never resets them, so each call needs a fresh object.
struct Reference {
    const char* in;
    unsigned char* slot[kSlots];
    int nextSlot = 0;

    // Reads one character as a signed value. The terminator gives -1 without advancing, so reading
    // again gives -1 again. The byte 0xFF also becomes -1, but it is consumed and later reads go
    // on behind it. Other bytes above 0x7F come out negative and so fall in no character class.
    int Read() {
        const signed char c = static_cast<signed char>(*in);
        if (c == 0)
            return -1;
        ++in;
        return c;
    }
    // Undoes the latest Read, whose result must be passed in. After -1 nothing moves: the
    // terminator was not passed, and a 0xFF stays consumed.
    void Back(int c) {
        if (c != -1)
            --in;
    }
    static bool Space(int c) { return c == ' ' || (c >= 9 && c <= 13); }
    static bool Digit(int c) { return c >= '0' && c <= '9'; }
    static int HexValue(int c) {
        if (Digit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        // Larger than any base, so the single test HexValue(c) >= base rejects both non-digits and
        // digits too high for the base, such as '8' in octal.
        return 99;
    }
    // Takes destinations in order, as a variable argument list would. Suppressed fields must not
    // call it, or later fields would land in the wrong slot.
    unsigned char* Dest() { return slot[nextSlot++]; }

    // Reads an integer field whose first character c has already been read. A minus is accepted in
    // base 10 only and does not count against the width: "-123" with width 2 gives -12.
    bool Integer(int c, int32_t width, int base, int32_t& out) {
        bool negative = false;
        if (base == 10 && c == '-') {
            negative = true;
            c = Read();
        }
        if (HexValue(c) >= base)
            return false;
        // Unsigned, so that long digit strings wrap modulo 2^32 instead of overflowing: 4294967297
        // gives 1.
        uint32_t v = 0;
        while (true) {
            v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(HexValue(c));
            // The next character is read before the width is tested, so a field ended by its width
            // still pushes one back. With "12345" and width 3, v becomes 123, '4' is read and
            // returned. A 0xFF in that place is consumed.
            c = Read();
            if (width != 0 && --width == 0)
                break;
            if (HexValue(c) >= base)
                break;
        }
        Back(c);
        out = static_cast<int32_t>(negative ? 0u - v : v);
        return true;
    }

    // Reads a floating-point field starting at c. Unlike in Integer, the budget counts every
    // character, sign, point and exponent included, and is tested before the next read. With
    // "1.25" and width 3 the field is "1.2" and '5' was never read.
    bool Float(int c, int32_t width, double& out) {
        int32_t budget = width != 0 ? width : 1000;
        bool failed = true, negative = false;
        double integer = 0, fraction = 0;
        int32_t digits = 0, exponent = 0;
        if (c == '-' || c == '+') {
            // A sign that uses up the width leaves no room for a digit, so "-5" with width 1
            // fails.
            if (--budget <= 0)
                return false;
            negative = c == '-';
            c = Read();
        }
        while (Digit(c)) {
            integer = integer * 10.0 + (c - '0');
            failed = false;
            if (--budget == 0)
                goto value;
            c = Read();
        }
        if (c == '.') {
            if (--budget == 0)
                goto value;
            c = Read();
            while (Digit(c)) {
                fraction = fraction * 10.0 + (c - '0');
                ++digits;
                failed = false;
                if (--budget == 0)
                    goto value;
                c = Read();
            }
        }
        if (c == 'e' || c == 'E') {
            // An exponent must bring its own digit, so "1e" fails although the mantissa was good.
            // The digit also suffices alone: "e5" succeeds with the value 0.
            failed = true;
            if (--budget <= 0)
                return false;
            c = Read();
            bool expNegative = false;
            if (c == '-' || c == '+') {
                expNegative = c == '-';
                if (--budget <= 0)
                    return false;
                c = Read();
            }
            while (Digit(c)) {
                exponent = exponent * 10 + (c - '0'); // short inputs: no overflow
                failed = false;
                // Leaves the loop rather than jumping to value, because the exponent's sign is
                // still to be applied: "1e-5" with width 4 needs its -5.
                if (--budget == 0)
                    break;
                c = Read();
            }
            if (expNegative)
                exponent = -exponent;
        }
        // With budget left, c is the character that ended the field and goes back. With none left,
        // c is the field's own last character and must stay consumed.
        if (budget > 0)
            Back(c);
    value:
        if (failed)
            return false;
        // The order of the steps decides the rounding. For "4.35e2", 35 is scaled by -2, 4 is
        // added, and the sum is scaled by 2. Scaling 435 once could give other bits.
        const double x =
            ScaleByPowerOfTen(ScaleByPowerOfTen(fraction, -digits) + integer, exponent);
        // Negating last keeps the sign of zero, so "-0" stores -0.0.
        out = negative ? -x : x;
        return true;
    }

    // Returns the call's result.
    int32_t Run(const char* format) {
        int32_t count = 0;
        const char* f = format;
        if (*f == 0)
            return 0;
        while (*f != 0) {
            const char fc = *f;
            if (fc == ' ' || fc == '\t' || fc == '\n') {
                // White space in the format matches any run of input white space, including none.
                int c;
                do
                    c = Read();
                while (Space(c));
                Back(c);
                ++f;
                continue;
            }
            if (fc != '%') {
                ++f;
                const int c = Read();
                // Compared before the test for the end, so a 0xFF literal, which is also -1,
                // matches the end of the input and does not end the call.
                if (c == static_cast<signed char>(fc))
                    continue;
                if (c != -1) {
                    // A mismatch does not end the call: the character goes back and only the
                    // literal is dropped. "abc" with "x%s" still stores "abc".
                    Back(c);
                    continue;
                }
                if (count != 0)
                    continue;
                return 0;
            }
            ScanDirective directive;
            f = ParseScanDirective(f + 1, directive);
            const bool suppress = directive.suppress;
            const int32_t width = directive.width;
            const bool isLong = directive.longSize;
            const char conv = directive.conversion;
            int first = 0;
            // 'c' and '[' take white space as data. All others skip it, even unknown conversions,
            // so an empty input gives -1 before the conversion is looked at.
            if (conv != 'c' && conv != '[') {
                do
                    first = Read();
                while (Space(first));
                if (first == -1)
                    return count != 0 ? count : -1;
            }
            switch (conv) {
            case '%':
                if (first != '%')
                    return count;
                break;
            case 'd':
            case 'u':
            case 'o':
            case 'x': {
                int32_t v;
                if (!Integer(first, width, conv == 'o' ? 8 : conv == 'x' ? 16 : 10, v))
                    return count;
                if (!suppress) {
                    // Always four bytes; 'h' and 'l' make no difference to integers.
                    std::memcpy(Dest(), &v, sizeof v);
                    ++count;
                }
                break;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'E':
            case 'G': {
                double v;
                if (!Float(first, width, v))
                    return count;
                if (!suppress) {
                    if (isLong) {
                        std::memcpy(Dest(), &v, sizeof v);
                    } else {
                        const float fv = static_cast<float>(v); // short inputs: in range
                        std::memcpy(Dest(), &fv, sizeof fv);
                    }
                    ++count;
                }
                break;
            }
            case 's': {
                unsigned char* d = suppress ? nullptr : Dest();
                // The first character is already in hand, so the loop decrements before it reads:
                // width 3 allows two more reads, and the character after the field is left alone.
                int32_t w = width != 0 ? width : 65535;
                size_t n = 0;
                if (d)
                    d[n++] = static_cast<unsigned char>(first);
                bool ended = false;
                while (--w != 0) {
                    const int c = Read();
                    if (c == -1) {
                        ended = true;
                        break;
                    }
                    if (Space(c)) {
                        Back(c);
                        break;
                    }
                    if (d)
                        d[n++] = static_cast<unsigned char>(c);
                }
                if (d)
                    d[n] = 0;
                if (!suppress)
                    ++count;
                // Meeting the end completes the field, with terminator and count, but also ends
                // the call, even if the end was a 0xFF with more text behind it.
                if (ended)
                    return count;
                break;
            }
            case 'c': {
                unsigned char* d = suppress ? nullptr : Dest();
                for (int32_t i = 0; i < (width != 0 ? width : 1); ++i) {
                    const int c = Read();
                    // Characters already stored stay, with no terminator and no count.
                    if (c == -1)
                        return count;
                    if (d)
                        *d++ = static_cast<unsigned char>(c);
                }
                if (!suppress)
                    ++count;
                break;
            }
            case '[': {
                ScanSetMembers set;
                // An unclosed set ends the call before any input is read or a destination taken.
                if (!FindScanSetMembers(f, set))
                    return count;
                const bool negated = set.negated;
                const std::string members(set.first, set.end);
                // Moves to the end of the members, so that the ++f below steps over the closing
                // bracket.
                f = set.end;
                unsigned char* d = suppress ? nullptr : Dest();
                int32_t w = width != 0 ? width : 65535;
                size_t n = 0;
                while (true) {
                    const int c = Read();
                    if (c == -1) {
                        // n counts stored characters only, so a suppressed set that runs into the
                        // end gives -1 even after matching some: "ab" with "%*[ab]".
                        if (n == 0 && count == 0)
                            return -1;
                        return count;
                    }
                    const bool member = members.find(static_cast<char>(c)) != std::string::npos;
                    // Ends the field at a non-member, or at a member of a negated set. An empty
                    // field is still terminated and counted.
                    if (member == negated) {
                        Back(c);
                        break;
                    }
                    if (d)
                        d[n++] = static_cast<unsigned char>(c);
                    if (--w == 0)
                        break;
                }
                if (d)
                    d[n] = 0;
                if (!suppress)
                    ++count;
                break;
            }
            default:
                return count;
            }
            ++f;
        }
        return count;
    }
};

// Texts from a small alphabet, so that numbers, signs, points, exponents, white space, the
// byte 0xFF, bytes above 0x7F and scan-set characters meet often.
const char kAlphabet[] = "0123456789012345-+.eExabcfFABz ,%]^\t\n\r\v\xFF\xE4";

// The characters of literals and scan sets in formats: no '%', so that no more directives
// arise than there are destinations.
const char kFormatAlphabet[] = "0123456789-+.eExabcfFABz ,]^\t\n\r\v\xFF\xE4";

// The array's size is deduced, and kN - 1 leaves out its terminator, so no text contains a zero
// byte. Lengths run from 0 to max inclusive.
template <size_t kN>
std::string RandomText(std::mt19937& rng, int max, const char (&alphabet)[kN]) {
    std::string s;
    const int n = static_cast<int>(rng() % static_cast<unsigned>(max + 1));
    for (int i = 0; i < n; ++i)
        s += alphabet[rng() % (kN - 1)];
    return s;
}

// Builds one to five parts, about two thirds of them directives. Their elements come in the order
// star, width, dollar, size, conversion; 'i' is included as a conversion that ends the call.
std::string RandomFormat(std::mt19937& rng) {
    static const char kConversions[] = "duoxefgEGsc[%%i";
    std::string f;
    int storing = 0;
    const int parts = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < parts; ++i) {
        switch (rng() % 6) {
        case 0:
            f += " \t\n"[rng() % 3];
            continue;
        case 1:
            f += kFormatAlphabet[rng() % (sizeof kFormatAlphabet - 1)];
            continue;
        default:
            break;
        }
        f += '%';
        const bool suppress = rng() % 4 == 0;
        if (suppress)
            f += '*';
        if (rng() % 3 == 0)
            f += std::to_string(rng() % 12);
        if (rng() % 8 == 0)
            f += '$';
        if (rng() % 3 == 0)
            f += "lh"[rng() % 2];
        const char conv = kConversions[rng() % (sizeof kConversions - 1)];
        f += conv;
        if (conv == '[') {
            if (rng() % 3 == 0)
                f += '^';
            f += RandomText(rng, 5, kFormatAlphabet);
            // Now and then no bracket is added, so the set is unclosed or runs on to a ']' in a
            // later part.
            if (rng() % 8 != 0)
                f += ']';
        }
        if (!suppress && conv != '%' && ++storing == kSlots)
            break;
    }
    return f;
}

TEST(Lsscanf, MatchesAPlainReadingOfItsRulesOnRandomInput) {
    // The fixed seed repeats the same cases in every run, so a failure can be reproduced.
    std::mt19937 rng(20261223);
    for (int i = 0; i < 200000; ++i) {
        const std::string input = RandomText(rng, 40, kAlphabet);
        const std::string format = RandomFormat(rng);

        // The slot size is a multiple of 8, so every slot is aligned for a double.
        alignas(8) unsigned char got[kSlots][kSlotSize], want[kSlots][kSlotSize];
        std::memset(got, kGuard, sizeof got);
        std::memset(want, kGuard, sizeof want);
        Reference ref{input.c_str(), {}};
        for (int k = 0; k < kSlots; ++k)
            ref.slot[k] = want[k];
        const int32_t expected = ref.Run(format.c_str());
        const int32_t result =
            lsscanf(input.c_str(), format.c_str(), got[0], got[1], got[2], got[3], got[4], got[5]);
        ASSERT_EQ(result, expected) << "input \"" << input << "\" format \"" << format << "\"";
        // Compares all slots in full, so a missing store, a stray one or a wrong terminator fails
        // even when the results agree.
        ASSERT_EQ(std::memcmp(got, want, sizeof got), 0)
            << "input \"" << input << "\" format \"" << format << "\"";
    }
}

} // namespace
