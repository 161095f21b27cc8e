// General style: chooses the exponent or the fixed form from the value rounded to one
// significant digit.
#include "decimal_digits.h"
#include "float_field.h"

char* LayoutGeneral(DecimalDigits* record, double magnitude, char conversion, int32_t negative,
                    FormatDirective* directive, char* out) {
    if (!IsFiniteValue(magnitude))
        return LayoutNonFinite(magnitude, conversion, negative, directive, out);
    // A negative '*' precision chooses and lays out as precision 0.
    int32_t P = directive->precision < 0 ? 0 : directive->precision;
    PrepareExponentDigits(record, magnitude, 1);
    const int32_t E1 = record->pointPosition;
    if (E1 <= -4 || E1 > P) {
        directive->precision = P - 1;
        return LayoutExponent(record, magnitude, conversion, negative, directive, out);
    }
    if (E1 > 0)
        P -= E1;
    directive->precision = P;
    return LayoutFixed(record, magnitude, conversion, negative, directive, out);
}
