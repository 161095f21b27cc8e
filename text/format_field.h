// Filling one converted text into its field. Both operations work on the output position and
// on the working counters width and precision of the directive being written: width goes down
// by one for every character of the field, precision for every character written to satisfy
// it, and both by the length of a sign or prefix.
#ifndef ORVANE_FORMAT_FIELD_H
#define ORVANE_FORMAT_FIELD_H

#include <stdint.h>

#include "text/short_copies.h"
#include "text/directive_grammar.h"

// A counter charged with more than it holds stays at the most negative value instead of
// wrapping: a '*' width or precision near -2^31 still asks for no fill, never for 2^31 of it.
// amount is never negative. 32 bits, which 32-bit x86 keeps in one register rather than two.
inline int32_t ChargeCounter(int32_t counter, int32_t amount) {
    int32_t rest;
    return __builtin_sub_overflow(counter, amount, &rest) ? INT32_MIN : rest;
}

// The fill of a right-justified field in front of a sign or prefix of prefixLength
// characters, which are then charged to both counters; the caller writes them next.
inline char* PadBeforePrefix(FormatDirective* d, char* out, int32_t prefixLength,
                             int32_t digitsLength) {
    int32_t m = prefixLength + digitsLength; // at most 2 + 12
    if (d->precision > m)
        m = d->precision;
    if (d->leftJustify == 0 && d->width > m) {
        out = WriteRun(out, ' ', d->width - m);
        d->width = m;
    }
    d->width = ChargeCounter(d->width, prefixLength);
    d->precision = ChargeCounter(d->precision, prefixLength);
    return out;
}

// Writes a text of length characters with all of its fill: spaces before it up to the width,
// fill characters up to the precision (zeros before the text for fill '0', spaces after it
// for fill ' '), and under leftJustify the spaces after it. writeText(out) puts the text's
// characters at out, so that digits can be produced right where they belong.
template <typename WriteText>
inline char* EmitField(FormatDirective* d, char* out, int32_t length, char fill,
                       WriteText writeText) {
    int32_t width = d->width;
    int32_t precision = d->precision;
    if (d->leftJustify == 0) {
        int32_t m = length > precision ? length : precision;
        if (width > m) {
            out = WriteRun(out, ' ', width - m);
            width = m;
        }
    }
    // length is not negative, so precision - length below does not overflow.
    if (fill == '0' && precision > length) {
        out = WriteRun(out, '0', precision - length);
        width = ChargeCounter(width, precision - length);
        precision = length;
    }
    writeText(out);
    out += length;
    width = ChargeCounter(width, length);
    if (precision > length) {
        out = WriteRun(out, fill, precision - length);
        width = ChargeCounter(width, precision - length);
        precision = length;
    }
    if (d->leftJustify != 0 && width > 0) {
        out = WriteRun(out, ' ', width);
        width = 0;
    }
    d->width = width;
    d->precision = precision;
    return out;
}

// EmitField for a text that already exists. It may begin exactly at out (a text being
// appended to in place), and then stays where it is.
inline char* EmitField(FormatDirective* d, char* out, const char* text, int32_t length, char fill) {
    return EmitField(d, out, length, fill,
                     [text, length](char* at) { MoveText(at, text, static_cast<size_t>(length)); });
}

#endif
