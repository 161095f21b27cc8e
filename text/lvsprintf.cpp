// The formatted-output engine: one forward pass over the format, every character written
// straight to the caller's buffer.
#include "float_layout.h"
#include "format_directive.h"
#include "format_field.h"
#include "integer_digits.h"
#include "ltext.h"
#include "platform.h"

namespace {

inline bool IsDigit(unsigned char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// A width or precision given by digits: value times 10 plus digit, wrapping as latoi does.
inline int32_t ReadCount(const unsigned char*& f) {
    uint32_t v = 0;
    for (; IsDigit(*f); ++f)
        v = v * 10u + static_cast<uint32_t>(*f - '0');
    return static_cast<int32_t>(v);
}

inline int32_t IncrementFlag(int32_t count) {
    return count == INT32_MAX ? count : count + 1;
}

// Precision of the integer conversions: '0' takes it from the width, else 1 when none given.
inline int32_t IntegerPrecision(const FormatDirective& d) {
    if (d.zeroPad != 0)
        return d.width > 0 ? d.width : 1;
    return d.precision == -1 ? 1 : d.precision;
}

// Zero has no digit of its own; when its sign or prefix takes all of a positive precision it
// still shows its '0' after them rather than vanishing.
inline bool ZeroNeedsDigit(uint32_t value, int32_t precision, int32_t prefixLength) {
    return value == 0 && precision > 0 && precision <= prefixLength;
}

const char kNullText[] = "(null)";
const char kLowerHex[] = "0123456789abcdef";
const char kUpperHex[] = "0123456789ABCDEF";

} // namespace

extern "C" int32_t ORVANE_STDCALL lvsprintf(char* buffer, const char* format, va_list arguments) {
    char* out = buffer;
    const unsigned char* f = reinterpret_cast<const unsigned char*>(format);
    char digits[13]; // 11 octal digits and the '#' zero, or 10 decimal, or 8 hexadecimal
    char* const digitsEnd = digits + 12;
    *digitsEnd = '\0';
    char character[2];
    DecimalDigits record;

    for (;;) {
        unsigned char c = *f;
        while (c != '%' && c != '\0') {
            *out++ = static_cast<char>(c);
            c = *++f;
        }
        if (c == '\0')
            break;
        ++f;

        FormatDirective d = {0, 0, 0, 0, 0, 0, 0, -1, 0, '\0'};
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
        if (IsDigit(*f)) {
            d.width = ReadCount(f);
        } else if (*f == '*') {
            d.width = va_arg(arguments, int32_t);
            ++f;
        }
        if (*f == '.') {
            ++f;
            if (IsDigit(*f)) {
                d.precision = ReadCount(f);
            } else if (*f == '*') {
                d.precision = va_arg(arguments, int32_t);
                ++f;
            }
        }
        if (*f == 'l') {
            d.longSize = 1;
            ++f;
        }
        d.conversion = static_cast<char>(*f);

        switch (d.conversion) {
        case '%':
            *out++ = '%';
            break;

        case 'd': {
            int32_t value = va_arg(arguments, int32_t);
            uint32_t magnitude = static_cast<uint32_t>(value);
            char sign = '\0';
            if (value < 0) {
                magnitude = 0u - magnitude;
                sign = '-';
            } else if (d.plusSign != 0) {
                sign = '+';
            } else if (d.spaceSign != 0) {
                sign = ' ';
            }
            d.precision = IntegerPrecision(d);
            char* p = DecimalDigitsBefore(digitsEnd, magnitude);
            if (sign != '\0') {
                if (ZeroNeedsDigit(magnitude, d.precision, 1))
                    *--p = '0';
                out = PadBeforePrefix(&d, out, 1, static_cast<int32_t>(digitsEnd - p));
                *out++ = sign;
            }
            out = EmitField(&d, out, p, static_cast<int32_t>(digitsEnd - p), '0');
            break;
        }

        case 'u': {
            uint32_t value = va_arg(arguments, uint32_t);
            d.precision = IntegerPrecision(d);
            char* p = DecimalDigitsBefore(digitsEnd, value);
            out = EmitField(&d, out, p, static_cast<int32_t>(digitsEnd - p), '0');
            break;
        }

        case 'o': {
            uint32_t value = va_arg(arguments, uint32_t);
            d.precision = IntegerPrecision(d);
            char* p = OctalDigitsBefore(digitsEnd, value);
            if (d.alternate != 0) // octal digits never begin with '0', so it always goes on
                *--p = '0';
            out = EmitField(&d, out, p, static_cast<int32_t>(digitsEnd - p), '0');
            break;
        }

        case 'x':
        case 'X': {
            uint32_t value = va_arg(arguments, uint32_t);
            d.precision = IntegerPrecision(d);
            char* p =
                HexDigitsBefore(digitsEnd, value, d.conversion == 'x' ? kLowerHex : kUpperHex);
            if (d.alternate != 0) {
                if (ZeroNeedsDigit(value, d.precision, 2))
                    *--p = '0';
                out = PadBeforePrefix(&d, out, 2, static_cast<int32_t>(digitsEnd - p));
                *out++ = '0';
                *out++ = d.conversion;
            }
            out = EmitField(&d, out, p, static_cast<int32_t>(digitsEnd - p), '0');
            break;
        }

        case 'c': {
            int32_t value = va_arg(arguments, int32_t);
            if (d.precision == -1)
                d.precision = 0;
            character[0] = static_cast<char>(value & 0xFF);
            character[1] = '\0';
            out = EmitField(&d, out, character, character[0] != '\0' ? 1 : 0, ' ');
            break;
        }

        case 's': {
            const char* text = va_arg(arguments, const char*);
            if (text == nullptr)
                text = kNullText;
            if (d.precision == -1)
                d.precision = 0;
            int32_t length = lstrlenA(text);
            int32_t p = d.precision < length ? d.precision : length;
            if (p != 0 && p < length) {
                // A precision that cuts the text writes exactly its first p characters and
                // no fill; a negative one writes nothing.
                if (p > 0) {
                    if (text != out)
                        memmove(out, text, static_cast<size_t>(p));
                    out += p;
                }
            } else {
                d.precision = p;
                out = EmitField(&d, out, text, length, ' ');
            }
            break;
        }

        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': {
            double value = va_arg(arguments, double);
            int32_t negative = 0;
            if (value < 0) { // clears the sign bit; -0 and NaNs go on as they are
                value = -value;
                negative = 1;
            }
            if (d.precision == -1)
                d.precision = 6;
            if (d.conversion == 'f')
                out = LayoutFixed(&record, value, d.conversion, negative, &d, out);
            else if (d.conversion == 'g' || d.conversion == 'G')
                out = LayoutGeneral(&record, value, d.conversion, negative, &d, out);
            else
                out = LayoutExponent(&record, value, d.conversion, negative, &d, out);
            break;
        }

        default:
            // Not a conversion (the format's terminator included): keep what came before the
            // directive, terminated where the directive began.
            *out = '\0';
            return -1;
        }
        ++f;
    }
    *out = '\0';
    return static_cast<int32_t>(out - buffer);
}
