// The directives of formatted output and formatted input: their parsed records and the grammar
// of what follows each '%' up to its conversion character. The engines parse with it, and so do
// the callers that must know beforehand what a format asks for (which arguments, how much
// room): the tool, which may call only exported functions, and the fuzz targets. Everything
// here is inline and reads only the format.
#ifndef ORVANE_DIRECTIVE_GRAMMAR_H
#define ORVANE_DIRECTIVE_GRAMMAR_H

#include <stdint.h>

#include "base/characters.h"
#include "base/compiler.h"
#include "base/integer_reader.h"
#include "text/ltext.h"

// Formatted output

// One parsed directive of formatted output.
struct FormatDirective {
    int32_t leftJustify; // count of '-' flags: fill after the text
    int32_t plusSign;    // count of '+' flags
    int32_t spaceSign;   // count of ' ' flags
    int32_t alternate;   // count of '#' flags
    int32_t forcePoint;  // count of '$' flags: '.' as the decimal point
    int32_t zeroPad;     // one '0' right after the flags
    int32_t width;       // working counter once the conversion writes
    int32_t precision;   // -1 when none is given; then the effective precision, a counter
    int32_t longSize;    // one 'l': accepted, no effect
    char conversion;
};

namespace directive_grammar {

// Flags, '0', digits, '*', '.' and 'l': what may come between '%' and the conversion.
struct ByteSet {
    unsigned char member[256];
};
constexpr ByteSet MakeByteSet(const char* members) {
    ByteSet set{};
    for (; *members != '\0'; ++members)
        set.member[static_cast<unsigned char>(*members)] = 1;
    return set;
}
constexpr ByteSet kStartsDirectiveField = MakeByteSet("-+ #$0123456789*.l");

// A width or precision given by digits, read by the number reader's digit run: value times 10
// plus digit, wrapping as latoi does.
inline int32_t ReadCount(const unsigned char*& f) {
    NoLimit noLimit;
    uint32_t v;
    f = ReadDigitRun<10>(f, noLimit, v);
    return static_cast<int32_t>(v);
}

// Repeating a flag changes nothing but its count, which stops short of overflowing.
inline int32_t IncrementFlag(int32_t count) {
    return count == INT32_MAX ? count : count + 1;
}

} // namespace directive_grammar

// True when c, the character after a '%', is the conversion itself: most directives are a bare
// conversion character, which one table look-up settles.
inline bool IsBareConversion(unsigned char c) {
    return directive_grammar::kStartsDirectiveField.member[c] == 0;
}

// Parses the directive whose '%' lies just before f into d: flags ('-', '+', ' ', '#', '$' in
// any order and number), one '0', the width (digits or '*'), the precision ('.', then digits or
// '*'; none without either), one 'l', and the conversion character, which is stored unjudged
// (the format's terminator included). Each '*' takes its value from takeStar(), the width's
// before the precision's, as the arguments come. Returns the position of the conversion
// character, which is f itself when IsBareConversion(*f).
template <typename TakeStar>
ORVANE_ALWAYS_INLINE const unsigned char*
ParseFormatDirective(const unsigned char* f, FormatDirective& d, TakeStar&& takeStar) {
    using namespace directive_grammar;
    d = FormatDirective{0, 0, 0, 0, 0, 0, 0, -1, 0, '\0'};
    if (ORVANE_UNLIKELY(!IsBareConversion(*f))) {
        for (;; ++f) {
            switch (*f) {
            case '-':
                d.leftJustify = IncrementFlag(d.leftJustify);
                continue;
            case '+':
                d.plusSign = IncrementFlag(d.plusSign);
                continue;
            case ' ':
                d.spaceSign = IncrementFlag(d.spaceSign);
                continue;
            case '#':
                d.alternate = IncrementFlag(d.alternate);
                continue;
            case '$':
                d.forcePoint = IncrementFlag(d.forcePoint);
                continue;
            }
            break;
        }
        if (*f == '0') {
            d.zeroPad = 1;
            ++f;
        }
        if (IsDecimalDigit(*f)) {
            d.width = ReadCount(f);
        } else if (*f == '*') {
            d.width = takeStar();
            ++f;
        }
        if (*f == '.') {
            ++f;
            if (IsDecimalDigit(*f)) {
                d.precision = ReadCount(f);
            } else if (*f == '*') {
                d.precision = takeStar();
                ++f;
            }
        }
        if (*f == 'l') {
            d.longSize = 1;
            ++f;
        }
    }
    d.conversion = static_cast<char>(*f);
    return f;
}

// What the value of an output directive is, by its conversion character.
enum class FormatArgument {
    kNotAConversion, // the call fails at this directive
    kNone,           // '%'
    kInteger,        // 'd', 'u', 'o', 'x', 'X', 'c': 32 bits
    kDouble,         // 'e', 'E', 'f', 'g', 'G'
    kText,           // 's': the address of a text
};

constexpr FormatArgument FormatArgumentOf(char conversion) {
    switch (conversion) {
    case '%':
        return FormatArgument::kNone;
    case 'd':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'c':
        return FormatArgument::kInteger;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        return FormatArgument::kDouble;
    case 's':
        return FormatArgument::kText;
    default:
        return FormatArgument::kNotAConversion;
    }
}

// The longest texts of a conversion, fill and precision apart, as ltext.h states them.
constexpr int64_t kLongestIntegerText = ORVANE_LONGEST_INTEGER_TEXT;
constexpr int64_t kLongestFloatText = ORVANE_LONGEST_FLOAT_TEXT;

// The most characters that the field of a valid directive writes, with its width and
// precision as parsed ('*' values in place) and, for 's', the length of its text. The engine
// itself bounds nothing; this is for callers that size a buffer before the call. A field is
// its body, or the width when that is longer.
constexpr int64_t LongestField(const FormatDirective& d, int64_t textLength) {
    const int64_t width = d.width;
    const int64_t precision = d.precision;
    int64_t body = 0;
    switch (d.conversion) {
    case '%':
        return 1;
    case 's':
        body = textLength; // a precision only ever cuts it
        break;
    case 'c':
        body = precision > 1 ? precision : 1;
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        // The precision takes that many places; none given is 6, a negative one none.
        body = (precision == -1 ? 6 : precision > 0 ? precision : 0) + kLongestFloatText;
        break;
    default: {
        // The integers: sign, prefix, zeros and digits together make up the precision; under
        // '0' it is the width (or 1), and a given one is ignored.
        const int64_t effective = d.zeroPad != 0 ? width : precision;
        body = effective > kLongestIntegerText ? effective : kLongestIntegerText;
        break;
    }
    }
    return width > body ? width : body;
}

// Formatted input

struct ScanDirective {
    bool suppress;   // '*': read and checked, neither stored nor counted
    int32_t width;   // 0 when none is given; a written 0 means the same
    bool forcePoint; // '$': '.' is the decimal point of a floating-point field
    bool longSize;   // 'l': a floating-point field is stored as a double ('h' is ignored)
    char conversion;
};

// Default widths of the fields whose width 0 does not mean "no limit".
constexpr int32_t kFloatDefaultWidth = 1000;
constexpr int32_t kTextDefaultWidth = 65535;

// Parses the directive whose '%' lies just before f into d: '*', width digits, '$', 'l' or 'h',
// and the conversion character, each only in this place ("%5*d" has the conversion '*'); the
// conversion is stored unjudged. Returns the position of the conversion character.
inline const char* ParseScanDirective(const char* f, ScanDirective& d) {
    // Most directives are a bare conversion. Every other element ('*', '$', the digits) sorts
    // below '9' or is 'l' or 'h', so one test settles them without the chain of dependent
    // loads that the full parse costs.
    const char c = *f;
    if (c > '9' && c != 'l' && c != 'h') {
        d = ScanDirective{false, 0, false, false, c};
        return f;
    }
    d.suppress = *f == '*';
    f += d.suppress;
    // 32-bit arithmetic that wraps, like the stored signed width.
    const unsigned char* digits = reinterpret_cast<const unsigned char*>(f);
    d.width = directive_grammar::ReadCount(digits);
    f = reinterpret_cast<const char*>(digits);
    d.forcePoint = *f == '$';
    f += d.forcePoint;
    d.longSize = *f == 'l';
    f += *f == 'l' || *f == 'h';
    d.conversion = *f;
    return f;
}

// The members of a scan set: every character between the '[' (or "[^") and the first ']' after
// it, '-' included; there are no ranges.
struct ScanSetMembers {
    const char* first;
    const char* end; // the closing ']'
    bool negated;
};

// The set whose '[' is at open. False when no ']' closes it before the format ends, which ends
// the call.
inline bool FindScanSetMembers(const char* open, ScanSetMembers& set) {
    const char* members = open + 1;
    set.negated = *members == '^';
    members += set.negated;
    const char* close = members;
    while (*close != ']' && *close != '\0')
        ++close;
    set.first = members;
    set.end = close;
    return *close != '\0';
}

// What an input directive stores, by its conversion character.
enum class ScanField {
    kNotAConversion, // the call ends at this directive
    kPercent,        // '%': matches a '%' and stores nothing
    kInteger,        // 'd', 'u', 'o', 'x': a 32-bit integer
    kFloat,          // 'e', 'f', 'g', 'E', 'G': a float, or a double with 'l'
    kText,           // 's', '[': width + 1 characters with the terminator (65536 without a width)
    kChars,          // 'c': width characters (1 without a width), no terminator
};

constexpr ScanField ScanFieldOf(char conversion) {
    switch (conversion) {
    case '%':
        return ScanField::kPercent;
    case 'd':
    case 'u':
    case 'o':
    case 'x':
        return ScanField::kInteger;
    case 'e':
    case 'f':
    case 'g':
    case 'E':
    case 'G':
        return ScanField::kFloat;
    case 's':
    case '[':
        return ScanField::kText;
    case 'c':
        return ScanField::kChars;
    default:
        return ScanField::kNotAConversion;
    }
}

#endif
