// The formatted-output engine: one forward pass over the format, every character written
// straight to the caller's buffer.
#ifndef ORVANE_FORMAT_ENGINE_H
#define ORVANE_FORMAT_ENGINE_H

#include <stdarg.h>
#include <stdint.h>
#include <string.h>

#include "base/integer_digits.h"
#include "text/short_copies.h"
#include "text/float_layout.h"
#include "text/directive_grammar.h"
#include "text/format_field.h"
#include "platform/platform.h"

namespace format_engine {

// Precision of the integer conversions: '0' takes it from the width, else 1 when none given.
inline int32_t IntegerPrecision(const FormatDirective& d) {
    if (d.zeroPad != 0)
        return d.width > 0 ? d.width : 1;
    return d.precision == -1 ? 1 : d.precision;
}

// 1 when the value is zero and its sign or prefix takes all of a positive precision: zero has
// no digit of its own, and then still shows its '0' after them rather than vanishing. No
// branches: zeros are common in real data.
inline int32_t ZeroNeedsDigit(uint32_t value, int32_t precision, int32_t prefixLength) {
    return (value == 0) & (precision > 0) & (precision <= prefixLength);
}

// Writes the sign character (signLength 1) or nothing (0) without a branch on it: without a
// sign the byte at out is rewritten unchanged, which keeps a text that is being appended to in
// place.
inline char* WriteSign(char* out, uint32_t sign, int32_t signLength) {
    const uint32_t kept = static_cast<unsigned char>(*out);
    *out = static_cast<char>(kept ^ ((kept ^ sign) & (0u - static_cast<uint32_t>(signLength))));
    return out + signLength;
}

const char kNullText[] = "(null)";

// The engine itself, behind lvsprintf (which lsprintf calls).
inline int32_t FormatEngine(char* buffer, const char* format, va_list arguments) {
    char* out = buffer;
    const unsigned char* f = reinterpret_cast<const unsigned char*>(format);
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

        // Most directives are a bare conversion character; the integer conversions then have
        // no fill to work out.
        const bool bare = IsBareConversion(*f);
        FormatDirective d;
        f = ParseFormatDirective(f, d, [&arguments] { return va_arg(arguments, int32_t); });

        switch (d.conversion) {
        case '%':
            *out++ = '%';
            break;

        case 'd': {
            // Branch-free sign: signed values of either sign are common and would otherwise
            // cost a mispredicted branch each.
            int32_t value = va_arg(arguments, int32_t);
            uint32_t negativeMask = 0u - (static_cast<uint32_t>(value) >> 31); // all ones if < 0
            uint32_t magnitude = (static_cast<uint32_t>(value) ^ negativeMask) - negativeMask;
            if (bare) {
                // Width 0 and precision 1: '-' if negative, then at least one digit.
                out = WriteMinusIfNegative(out, negativeMask & 1);
                out = WriteBareDecimal(out, magnitude);
                break;
            }
            uint32_t positiveSign = d.plusSign != 0 ? '+' : d.spaceSign != 0 ? ' ' : '\0';
            uint32_t sign = positiveSign ^ ((positiveSign ^ '-') & negativeMask);
            int32_t signLength = sign != 0 ? 1 : 0;
            if (d.precision == -1 && d.zeroPad == 0 && d.leftJustify == 0) {
                // A width alone, the usual padded field ("%5d"): the spaces, the sign and the
                // digits, zero as "0". This is what the counters below give for precision 1.
                const int32_t digits = DecimalDigitCount(magnitude | 1);
                out = WriteRun(out, ' ', static_cast<int64_t>(d.width) - signLength - digits);
                // A digit always follows, so the sign may be stored and then left behind.
                *out = static_cast<char>(sign);
                out += signLength;
                WriteDecimal(out, magnitude, digits);
                out += digits;
                break;
            }
            d.precision = IntegerPrecision(d);
            int32_t length =
                DecimalDigitCount(magnitude) + ZeroNeedsDigit(magnitude, d.precision, signLength);
            out = PadBeforePrefix(&d, out, signLength, length);
            out = WriteSign(out, sign, signLength);
            out = EmitField(&d, out, length, '0',
                            [magnitude, length](char* at) { WriteDecimal(at, magnitude, length); });
            break;
        }

        case 'u': {
            uint32_t value = va_arg(arguments, uint32_t);
            if (bare) {
                out = WriteBareDecimal(out, value);
                break;
            }
            d.precision = IntegerPrecision(d);
            int32_t length = DecimalDigitCount(value);
            out = EmitField(&d, out, length, '0',
                            [value, length](char* at) { WriteDecimal(at, value, length); });
            break;
        }

        case 'o': {
            uint32_t value = va_arg(arguments, uint32_t);
            d.precision = IntegerPrecision(d);
            // With '#' a '0' goes before the digits; octal digits never begin with '0', so it
            // always does, and zero becomes "0".
            int32_t length = OctalDigitCount(value) + (d.alternate != 0 ? 1 : 0);
            // The '#' zero is a leading zero digit: writing one digit more than the value has
            // puts it there.
            out = EmitField(&d, out, length, '0',
                            [value, length](char* at) { WriteOctal(at, value, length); });
            break;
        }

        case 'x':
        case 'X': {
            uint32_t value = va_arg(arguments, uint32_t);
            d.precision = IntegerPrecision(d);
            const uint32_t letters = d.conversion == 'x' ? kSmallHexLetters : kCapitalHexLetters;
            if (bare) { // width 0, precision 1: at least one digit
                int32_t length = HexDigitCount(value | 1);
                WriteHex(out, value, length, letters);
                out += length;
                break;
            }
            int32_t length = HexDigitCount(value);
            if (d.alternate == 0 && d.precision <= 8) {
                // Without a prefix, the zeros up to a precision of at most 8 are the leading
                // places that WriteHex writes itself: "%08x" is the spaces, if any, and the
                // eight places. This is what the counters below give.
                const int32_t places = length > d.precision ? length : d.precision;
                const int64_t spaces = static_cast<int64_t>(d.width) - places;
                if (d.leftJustify == 0)
                    out = WriteRun(out, ' ', spaces);
                WriteHex(out, value, places, letters);
                out += places;
                if (d.leftJustify != 0)
                    out = WriteRun(out, ' ', spaces);
                break;
            }
            if (d.alternate != 0) {
                int32_t zeroDigit = ZeroNeedsDigit(value, d.precision, 2);
                out = PadBeforePrefix(&d, out, 2, length + zeroDigit);
                *out++ = '0';
                *out++ = d.conversion;
                if (zeroDigit) {
                    out = EmitField(&d, out, 1, '0', [](char* at) { *at = '0'; });
                    break;
                }
            }
            out = EmitField(&d, out, length, '0', [value, length, letters](char* at) {
                WriteHex(at, value, length, letters);
            });
            break;
        }

        case 'c': {
            int32_t value = va_arg(arguments, int32_t);
            if (d.precision == -1)
                d.precision = 0;
            // The low 8 bits; a zero character writes nothing but its fill.
            char ch = static_cast<char>(value & 0xFF);
            out = EmitField(&d, out, ch != '\0' ? 1 : 0, ' ', [ch](char* at) {
                if (ch != '\0')
                    *at = ch;
            });
            break;
        }

        case 's': {
            const char* text = va_arg(arguments, const char*);
            if (text == nullptr)
                text = kNullText;
            if (d.precision == -1)
                d.precision = 0;
            if (d.width <= 0 && d.precision == 0) {
                // No fill and no cut, the usual case: nothing but the text itself.
                size_t length = TextLength(text);
                MoveText(out, text, length);
                out += length;
                break;
            }
            int32_t length = lstrlenA(text);
            int32_t p = d.precision < length ? d.precision : length;
            if (p != 0 && p < length) {
                // A precision that cuts the text writes exactly its first p characters and
                // no fill; a negative one writes nothing.
                if (p > 0) {
                    MoveText(out, text, static_cast<size_t>(p));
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
            // The layouts get their own copy: the directive's address never escapes, so the
            // other conversions keep it in registers.
            FormatDirective layout = d;
            if (layout.precision == -1)
                layout.precision = 6;
            if (layout.conversion == 'f')
                out = LayoutFixed(&record, value, layout.conversion, negative, &layout, out);
            else if (layout.conversion == 'g' || layout.conversion == 'G')
                out = LayoutGeneral(&record, value, layout.conversion, negative, &layout, out);
            else
                out = LayoutExponent(&record, value, layout.conversion, negative, &layout, out);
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

} // namespace format_engine

#endif
