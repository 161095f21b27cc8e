// Placeholder until the floating-point layouts land: writes nothing.
#include "float_layout.h"

char* LayoutExponent(DecimalDigits*, double, char, int32_t, FormatDirective*, char* out) {
    return out;
}
char* LayoutFixed(DecimalDigits*, double, char, int32_t, FormatDirective*, char* out) {
    return out;
}
char* LayoutGeneral(DecimalDigits*, double, char, int32_t, FormatDirective*, char* out) {
    return out;
}
