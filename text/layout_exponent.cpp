// Exponent style: one digit, the point, the fraction digits, and a signed three-digit exponent.
#include "text/decimal_digits.h"
#include "text/float_field.h"

char* LayoutExponent(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                     FormatDirective* directive, char* out) {
    if (!IsFiniteValue(magnitude))
        return LayoutNonFinite(magnitude, conversion, negative, directive, out);
    const int32_t P = ExponentPrecision(directive);
    const int32_t m = PrepareExponentDigits(record, magnitude, ExponentDigitCount(P));
    return WriteExponentField(record, m, P, conversion, negative, directive, out);
}

char* WriteExponentField(DecimalDigits* record, int32_t m, int32_t P, char conversion,
                         int32_t negative, const FormatDirective* directive, char* out) {
    const char point = PointCharacter(directive);
    int32_t X = record->pointPosition - 1;
    char* digits = record->digits;

    if ((conversion == 'g' || conversion == 'G') && !directive->alternate) {
        while (m > 0 && digits[m - 1] == '0')
            --m;
        digits[m] = '\0';
        if (m <= P)
            P = m - 1;
        if (m == 0) {
            digits[0] = '0';
            digits[1] = '\0';
            m = 1;
            P = 0;
            X = 0;
            negative = 0;
        }
    }

    const bool hasPoint = directive->alternate || P > 0;
    const int64_t length = static_cast<int64_t>(negative != 0) + 1 + hasPoint + P + 5;
    const int64_t fill = static_cast<int64_t>(directive->width) - length;
    if (!directive->leftJustify)
        out = WriteRun(out, ' ', fill);
    // A digit always follows, so the '-' may be stored and then left behind; the sign of
    // random values is no branch to predict.
    *out = '-';
    out += negative != 0;
    *out++ = digits[0];
    if (hasPoint)
        *out++ = point;
    const int32_t fraction = m - 1 < P ? m - 1 : P;
    out = CopyShort<kMaxDigitCharacters>(out, digits + 1, fraction);
    out = WriteRun(out, '0', static_cast<int64_t>(P) - fraction);
    *out++ = conversion == 'e' || conversion == 'g' ? 'e' : 'E';
    // Selects rather than a branch: exponents of either sign are equally likely.
    const bool minus = X < 0;
    *out++ = minus ? '-' : '+';
    X = minus ? -X : X;
    WriteDecimal(out, static_cast<uint32_t>(X), 3);
    out += 3;
    if (directive->leftJustify)
        out = WriteRun(out, ' ', fill);
    return out;
}
