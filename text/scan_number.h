// Number fields of formatted input, read by the one number reader under the fields' rules:
// 'd' and 'u' (base 10), 'o' (base 8), 'x' (base 16), and 'e', 'f', 'g', 'E', 'G', all alike.
#ifndef ORVANE_SCAN_NUMBER_H
#define ORVANE_SCAN_NUMBER_H

#include "text/number_reader.h"
#include "text/scan_fields.h"

// The digits of an integer field in its base, under the field's rules.
template <typename Budget>
ORVANE_ALWAYS_INLINE const unsigned char* ReadFieldInteger(const unsigned char* p, unsigned base,
                                                           Budget budget, uint32_t& value,
                                                           bool& digits) {
    constexpr NumberRules kDecimal{Blanks::kNone, Signs::kMinus, false};
    constexpr NumberRules kUnsigned{Blanks::kNone, Signs::kNone, false};
    if (base == 10)
        return ReadInteger(p, kDecimal, 10, budget, value, digits);
    if (base == 16)
        return ReadInteger(p, kUnsigned, 16, budget, value, digits);
    return ReadInteger(p, kUnsigned, 8, budget, value, digits);
}

// Base 10 takes an optional '-' first, which costs no width; there is no '+' and no prefix
// ("0x1f" in base 16 is 0). Width 0 means no limit. False when the field holds no digit of the
// base. Whether a non-digit or the width ends the field, the character after the last digit
// has been read ahead, so a byte 0xFF there is consumed either way.
ORVANE_ALWAYS_INLINE bool ReadIntegerField(ScanCursor& in, int32_t width, unsigned base,
                                           int32_t& value) {
    uint32_t v;
    bool digits;
    const unsigned char* const p =
        width == 0
            ? ReadFieldInteger(in.next, base, NoLimit{}, v, digits)
            : ReadFieldInteger(in.next, base, WidthBudget{static_cast<uint32_t>(width)}, v, digits);
    if (!digits)
        return false;
    in.next = p;
    in.StopHere();
    value = static_cast<int32_t>(v);
    return true;
}

// The width budget (width, or 1000 when 0) counts every character of the field: sign, digits,
// point, 'e' and the exponent's sign. The field fails without a digit of the mantissa, and
// after an 'e' without a digit of the exponent ("e5" alone is 0). A negative width leaves no
// room for a digit. A field ended by its budget reads nothing after its last character;
// otherwise the character that ended it was read ahead and goes back, unless it ended the
// input.
ORVANE_ALWAYS_INLINE bool ReadFloatField(ScanCursor& in, int32_t width, char point, double& value) {
    if (width < 0)
        return false;
    WidthBudget budget{static_cast<uint32_t>(width != 0 ? width : kFloatDefaultWidth)};
    DecimalParts n;
    const unsigned char* p = ReadDecimal(
        in.next, NumberRules{Blanks::kNone, Signs::kMinusOrPlus, false}, point, budget, n);
    if (n.exponentMark ? !n.exponentDigits : n.integerDigits == 0 && n.fractionDigits == 0)
        return false;
    in.next = p;
    if (!budget.Spent())
        in.StopHere();
    value = n.Value();
    return true;
}

#endif
