// Floating-point fields of formatted input: 'e', 'f', 'g', 'E', 'G', all alike.
#include "power_of_ten.h"
#include "scan_fields.h"

// The width budget counts every character of the field. The field starts as failed; a digit
// of the mantissa clears that, an 'e' sets it again and a digit of the exponent clears it.
bool ReadFloatField(ScanCursor& in, int first, int32_t width, char point, double& value) {
    ScanCursor cur = in;
    int64_t budget = width != 0 ? width : kFloatDefaultWidth; // 64 bits: it never wraps
    bool failed = true;
    bool negative = false;
    double integer = 0.0, fraction = 0.0;
    uint32_t fraction_digits = 0; // wraps like the exponent; the scaling counts modulo 512
    uint32_t exponent = 0;
    int c = first;

    if (c == '-' || c == '+') {
        if (--budget <= 0)
            return false;
        negative = c == '-';
        c = cur.Read();
    }
    while (IsDecimalDigit(c)) {
        integer = integer * 10.0 + static_cast<double>(c - '0');
        failed = false;
        if (--budget == 0)
            goto done;
        c = cur.Read();
    }
    if (c == point) {
        if (--budget == 0)
            goto done;
        c = cur.Read();
        while (IsDecimalDigit(c)) {
            fraction = fraction * 10.0 + static_cast<double>(c - '0');
            ++fraction_digits;
            failed = false;
            if (--budget == 0)
                goto done;
            c = cur.Read();
        }
    }
    if (c == 'e' || c == 'E') {
        failed = true;
        if (--budget <= 0)
            return false;
        c = cur.Read();
        bool exp_negative = false;
        if (c == '-' || c == '+') {
            exp_negative = c == '-';
            if (--budget <= 0)
                return false;
            c = cur.Read();
        }
        while (IsDecimalDigit(c)) {
            exponent = exponent * 10u + static_cast<uint32_t>(c - '0');
            failed = false;
            if (--budget == 0)
                break;
            c = cur.Read();
        }
        if (exp_negative)
            exponent = 0u - exponent;
    }
    // The character that ended the field was read ahead; a field ended by its budget read none.
    if (budget > 0 && c != kEndMarker)
        cur.PushBack();

done:
    if (failed)
        return false;
    {
        double x = ScaleByPowerOfTen(fraction, static_cast<int32_t>(0u - fraction_digits));
        x = ScaleByPowerOfTen(x + integer, static_cast<int32_t>(exponent));
        value = negative ? -x : x;
    }
    in = cur;
    return true;
}
