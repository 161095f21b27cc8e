// General style: chooses the exponent or the fixed form from the value rounded to one
// significant digit.
#include "text/decimal_digits.h"
#include "text/float_field.h"

char* LayoutGeneral(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                    FormatDirective* directive, char* out) {
    if (!IsFiniteValue(magnitude))
        return LayoutNonFinite(magnitude, conversion, negative, directive, out);
    // A negative '*' precision chooses and lays out as precision 0.
    int32_t P = directive->precision < 0 ? 0 : directive->precision;
    // The choice prepares one digit; its first normalisation is the same as that of the
    // exponent form's preparation, so it is done once. The digit itself is never read.
    record->belowZero = magnitude < 0;
    if (magnitude < 0)
        magnitude = -magnitude;
    record->pointPosition = 1;
    const double normalised = NormaliseDecimal(record, magnitude);
    const int32_t shift = record->pointPosition;
    const double rounded = RoundAtPlace(normalised, 0);
    const int32_t E1 = shift + (rounded >= 10.0);
    if (E1 <= -4 || E1 > P) {
        directive->precision = P - 1;
        const int32_t Pe = ExponentPrecision(directive);
        record->pointPosition = shift;
        const int32_t m = ExponentDigitsOfNormalised(record, normalised, ExponentDigitCount(Pe));
        return WriteExponentField(record, m, Pe, conversion, negative, directive, out);
    }
    if (E1 > 0)
        P -= E1;
    directive->precision = P;
    return LayoutFixed(record, magnitude, conversion, negative, directive, out);
}
