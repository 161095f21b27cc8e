// The bounded field of an infinity or a NaN.
#include "text/float_field.h"

char* LayoutNonFinite(double magnitude, char conversion, int32_t negative,
                      const FormatDirective* directive, char* out) {
    const bool upper = conversion == 'E' || conversion == 'G';
    // Only a NaN differs from itself; callers have already sent finite values elsewhere, so the
    // rest are infinities.
    const bool nan = magnitude != magnitude;
    const char* text = nan ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    const int32_t minus = !nan && negative ? 1 : 0;
    // Computed in 64 bits because a width near -2^31 would overflow; width 6 with "-inf" leaves 2
    // spaces.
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
