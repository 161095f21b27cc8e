// Fixed style: every place before the point, then the decimal places.
#include "text/decimal_digits.h"
#include "text/float_field.h"

char* LayoutFixed(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                  FormatDirective* directive, char* out) {
    if (!IsFiniteValue(magnitude))
        return LayoutNonFinite(magnitude, conversion, negative, directive, out);
    const char point = PointCharacter(directive);
    // A negative precision ('*' argument) lays out as precision 0: no decimal places.
    int32_t P = directive->precision < 0 ? 0 : directive->precision;
    int32_t m = PrepareFixedDigits(record, magnitude, P);
    const int32_t E = record->pointPosition;
    const bool general = conversion != 'f';
    const char* digits = record->digits;

    if (general && !directive->alternate) {
        // Keep the digits up to the last decimal place, without their trailing zeros, and
        // only as many places as those digits need.
        int64_t k = static_cast<int64_t>(E) + P;
        if (k < 0)
            k = 0;
        if (k > m)
            k = m;
        while (k > 0 && digits[k - 1] == '0')
            --k;
        m = static_cast<int32_t>(k);
        record->digits[m] = '\0';
        const int32_t needed = m - E;
        if (needed < P)
            P = needed > 0 ? needed : 0;
    }

    const bool hasPoint = directive->alternate || P != 0;
    const int64_t length = static_cast<int64_t>(E > 1 ? E : 1) + P + (negative != 0) + hasPoint;
    const int32_t W = directive->width;
    if (!directive->leftJustify)
        out = WriteRun(out, ' ', W - length);
    // A digit always follows, so the '-' may be stored and then left behind; the sign of
    // random values is no branch to predict.
    *out = '-';
    out += negative != 0;
    if (E <= 0) {
        *out++ = '0';
    } else {
        const int32_t n = E < m ? E : m;
        out = CopyShort<kMaxDigitCharacters>(out, digits, n);
        out = WriteRun(out, '0', E - n);
        digits += n;
        m -= n;
    }
    if (hasPoint)
        *out++ = point;
    if (E <= 0) {
        const int32_t zeros = -E < P ? -E : P;
        out = WriteRun(out, '0', zeros);
        P -= zeros;
    }
    const int32_t n = m < P ? m : P;
    out = CopyShort<kMaxDigitCharacters>(out, digits, n);
    P -= n;
    if (!general) {
        out = WriteRun(out, '0', P);
        P = 0;
    }
    // The places the general style left unwritten do not count as written.
    if (directive->leftJustify)
        out = WriteRun(out, ' ', W - length + P);
    return out;
}
