// The floating-point layouts of formatted output: the exponent, fixed and general styles and
// the field of infinities and NaNs. They live in one translation unit with the digit steps
// inlined from float_digits.h, so that the general style, which prepares digits twice and
// hands over to one of the other two, makes no calls between them.
#include "base/compiler.h"
#include "base/integer_digits.h"
#include "text/float_digits.h"
#include "text/power_of_ten.h"
#include "text/short_copies.h"

namespace {

inline char PointCharacter(const FormatDirective* directive) {
    return directive->forcePoint ? '.' : DecimalSeparator;
}

// A negative precision (a '*' argument) lays out as precision 0.
inline int32_t NonNegative(int32_t precision) {
    return precision < 0 ? 0 : precision;
}

// p + 1 digits within the cap of 23; beyond 16 places no rounding happens either way.
inline int32_t ExponentDigitCount(int32_t p) {
    return p < 23 ? p + 1 : 23;
}

// False for infinities and NaNs, whose digits would mean nothing.
inline bool IsFiniteValue(double x) {
    return x - x == 0.0;
}

// The bounded field of an infinity or a NaN: "inf", "-inf" or "nan" ("INF", "-INF", "NAN" for
// 'E' and 'G') in the field's width, spaces before it or, under '-', after it. The precision
// and '#' play no part.
char* LayoutNonFinite(double magnitude, char conversion, int32_t negative,
                      const FormatDirective* directive, char* out) {
    const bool upper = conversion == 'E' || conversion == 'G';
    const bool nan = magnitude != magnitude;
    const char* text = nan ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    const int32_t minus = !nan && negative ? 1 : 0;
    const int64_t fill = static_cast<int64_t>(directive->width) - (3 + minus);
    if (!directive->leftJustify)
        out = WriteRun(out, ' ', fill);
    if (minus)
        *out++ = '-';
    out = CopyShort<3>(out, text, 3);
    if (directive->leftJustify)
        out = WriteRun(out, ' ', fill);
    return out;
}

// The exponent-style field of the m prepared digits with p fraction digits, fill included.
// With trim (the general style without '#') the trailing zeros of the digits go, and with them
// the fraction digits they would fill.
char* WriteExponentField(DecimalDigits* record, int32_t m, int32_t p, bool trim, char conversion,
                         int32_t negative, const FormatDirective* directive, char* out) {
    const char point = PointCharacter(directive);
    int32_t x = record->pointPosition - 1;
    char* digits = record->digits;

    if (trim) {
        while (m > 0 && digits[m - 1] == '0')
            --m;
        digits[m] = '\0';
        if (m <= p)
            p = m - 1;
        if (m == 0) {
            digits[0] = '0';
            digits[1] = '\0';
            m = 1;
            p = 0;
            x = 0;
            negative = 0;
        }
    }

    const bool hasPoint = directive->alternate || p > 0;
    const int64_t length = static_cast<int64_t>(negative != 0) + 1 + hasPoint + p + 5;
    const int64_t fill = static_cast<int64_t>(directive->width) - length;
    if (!directive->leftJustify)
        out = WriteRun(out, ' ', fill);
    out = WriteMinusIfNegative(out, negative != 0); // a digit follows
    *out++ = digits[0];
    if (hasPoint)
        *out++ = point;
    const int32_t fraction = m - 1 < p ? m - 1 : p;
    out = CopyShort<kMaxDigitCharacters>(out, digits + 1, fraction);
    out = WriteRun(out, '0', static_cast<int64_t>(p) - fraction);
    *out++ = conversion == 'e' || conversion == 'g' ? 'e' : 'E';
    // Selects rather than a branch: exponents of either sign are equally likely.
    const bool minus = x < 0;
    *out++ = minus ? '-' : '+';
    x = minus ? -x : x;
    WriteDecimal(out, static_cast<uint32_t>(x), 3);
    out += 3;
    if (directive->leftJustify)
        out = WriteRun(out, ' ', fill);
    return out;
}

// The fixed-style field of a finite magnitude with p decimal places (not below zero), fill
// included. For the general style, the places beyond the prepared digits are left unwritten,
// and without '#' the trailing zeros of the digits go too.
ORVANE_ALWAYS_INLINE char* WriteFixedField(DecimalDigits* record, double magnitude, int32_t p,
                                           bool general, int32_t negative,
                                           const FormatDirective* directive, char* out) {
    const char point = PointCharacter(directive);
    int32_t m = PrepareFixedDigits(record, magnitude, p);
    const int32_t e = record->pointPosition;
    const char* digits = record->digits;

    if (general && !directive->alternate) {
        // Keep the digits up to the last decimal place, without their trailing zeros, and
        // only as many places as those digits need.
        int64_t k = static_cast<int64_t>(e) + p;
        if (k < 0)
            k = 0;
        if (k > m)
            k = m;
        while (k > 0 && digits[k - 1] == '0')
            --k;
        m = static_cast<int32_t>(k);
        record->digits[m] = '\0';
        const int32_t needed = m - e;
        if (needed < p)
            p = needed > 0 ? needed : 0;
    }

    const bool hasPoint = directive->alternate || p != 0;
    const int64_t length = static_cast<int64_t>(e > 1 ? e : 1) + p + (negative != 0) + hasPoint;
    const int32_t w = directive->width;
    if (!directive->leftJustify)
        out = WriteRun(out, ' ', w - length);
    out = WriteMinusIfNegative(out, negative != 0); // a digit follows
    if (e <= 0) {
        *out++ = '0';
    } else {
        const int32_t n = e < m ? e : m;
        out = CopyShort<kMaxDigitCharacters>(out, digits, n);
        out = WriteRun(out, '0', e - n);
        digits += n;
        m -= n;
    }
    if (hasPoint)
        *out++ = point;
    if (e <= 0) {
        const int32_t zeros = -e < p ? -e : p;
        out = WriteRun(out, '0', zeros);
        p -= zeros;
    }
    const int32_t n = m < p ? m : p;
    out = CopyShort<kMaxDigitCharacters>(out, digits, n);
    p -= n;
    if (!general) {
        out = WriteRun(out, '0', p);
        p = 0;
    }
    // The places the general style left unwritten do not count as written.
    if (directive->leftJustify)
        out = WriteRun(out, ' ', w - length + p);
    return out;
}

} // namespace

// Exponent style: one digit, the point, the fraction digits, and a signed three-digit exponent.
char* LayoutExponent(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                     const FormatDirective* directive, char* out) {
    if (!IsFiniteValue(magnitude))
        return LayoutNonFinite(magnitude, conversion, negative, directive, out);
    const int32_t p = NonNegative(directive->precision);
    const int32_t m = PrepareExponentDigits(record, magnitude, ExponentDigitCount(p));
    return WriteExponentField(record, m, p, false, conversion, negative, directive, out);
}

// Fixed style: every place before the point, then the decimal places.
char* LayoutFixed(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                  const FormatDirective* directive, char* out) {
    if (!IsFiniteValue(magnitude))
        return LayoutNonFinite(magnitude, conversion, negative, directive, out);
    return WriteFixedField(record, magnitude, NonNegative(directive->precision), false, negative,
                           directive, out);
}

// General style: chooses the exponent or the fixed form from the value rounded to one
// significant digit, and hands over the precision it leaves and the trimming of zeros.
char* LayoutGeneral(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                    const FormatDirective* directive, char* out) {
    if (!IsFiniteValue(magnitude))
        return LayoutNonFinite(magnitude, conversion, negative, directive, out);
    // A negative '*' precision chooses and lays out as precision 0.
    const int32_t p = NonNegative(directive->precision);
    // The choice looks at the value rounded to one significant digit. For the usual magnitudes
    // its point position comes from a table, and the fixed form then normalises only once, for
    // its own rounding. Otherwise the choice prepares the one digit, whose first normalisation
    // is the same as that of the exponent form's preparation, so it is done once.
    int32_t e1;
    const bool tabled = OneDigitPointPosition(magnitude, &e1);
    double value = magnitude;
    if (!tabled) {
        value = NormaliseFromOne(record, magnitude);
        e1 = record->pointPosition + (RoundAtPlace(value, 0) >= 10.0);
    }
    if (e1 <= -4 || e1 > p) {
        // p significant digits: p - 1 fraction digits (the one digit for a p of 0).
        const int32_t pe = NonNegative(p - 1);
        if (tabled)
            value = NormaliseFromOne(record, magnitude);
        const int32_t m = ExponentDigitsOfNormalised(record, value, ExponentDigitCount(pe));
        return WriteExponentField(record, m, pe, !directive->alternate, conversion, negative,
                                  directive, out);
    }
    return WriteFixedField(record, magnitude, e1 > 0 ? p - e1 : p, true, negative, directive, out);
}
