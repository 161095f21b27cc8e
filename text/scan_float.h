// Floating-point fields of formatted input: 'e', 'f', 'g', 'E', 'G', all alike.
#ifndef ORVANE_SCAN_FLOAT_H
#define ORVANE_SCAN_FLOAT_H

#include "text/power_of_ten.h"
#include "text/scan_fields.h"

// A run of decimal digits, each costing one of the budget (which is above 0 on entry), as
// value * 10.0 + digit in doubles. Fifteen digits stay below 2^53, where every such double
// step is exact, so they accumulate in an integer with the same result; any further digits
// take the double steps one by one. Adds the number of digits to count.
SCAN_INLINE const unsigned char* ReadDecimalRun(const unsigned char* p, int64_t& budget,
                                                double& value, uint32_t& count) {
    const int64_t exact = budget < 15 ? budget : 15;
    int64_t n = 0;
    uint64_t u = 0;
    for (unsigned d; n < exact && (d = p[n] - unsigned{'0'}) < 10u; ++n)
        u = u * 10u + d;
    double v = static_cast<double>(static_cast<int64_t>(u)); // below 2^53: a signed conversion
    if (n == 15)
        for (unsigned d; n < budget && (d = p[n] - unsigned{'0'}) < 10u; ++n)
            v = v * 10.0 + static_cast<double>(d);
    budget -= n;
    count += static_cast<uint32_t>(n); // wraps like the 32-bit count; scaling counts modulo 512
    value = v;
    return p + n;
}

// The width budget (width, or 1000 when 0) counts every character of the field: sign, digits,
// point, 'e' and the exponent's sign. The field starts as failed; a digit of the mantissa
// clears that, an 'e' sets it again and a digit of the exponent clears it. A field ended by its
// budget reads nothing after its last character. The parts combine as
// ScaleByPowerOfTen(ScaleByPowerOfTen(fraction, -fraction digits) + integer, exponent).
SCAN_INLINE bool ReadFloatField(ScanCursor& in, int32_t width, char point, double& value) {
    const unsigned char* p = in.next;
    int64_t budget = width != 0 ? width : kFloatDefaultWidth; // 64 bits: it never wraps
    bool failed = true;
    bool negative = false;
    double integer = 0.0, fraction = 0.0;
    uint32_t integer_digits = 0, fraction_digits = 0;
    uint32_t exponent = 0; // 32-bit arithmetic that wraps

    if (*p == '-' || *p == '+') {
        if (--budget <= 0)
            return false;
        negative = *p == '-';
        ++p;
    }
    p = ReadDecimalRun(p, budget, integer, integer_digits);
    failed = integer_digits == 0;
    if (budget == 0)
        goto done;
    if (*p == static_cast<unsigned char>(point)) {
        ++p;
        if (--budget == 0)
            goto done;
        p = ReadDecimalRun(p, budget, fraction, fraction_digits);
        failed = failed && fraction_digits == 0;
        if (budget == 0)
            goto done;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        failed = true;
        if (--budget <= 0)
            return false;
        bool exp_negative = false;
        if (*p == '-' || *p == '+') {
            exp_negative = *p == '-';
            ++p;
            if (--budget <= 0)
                return false;
        }
        for (unsigned d; (d = *p - unsigned{'0'}) < 10u;) {
            exponent = exponent * 10u + d;
            failed = false;
            ++p;
            if (--budget == 0)
                break;
        }
        if (exp_negative)
            exponent = 0u - exponent;
        if (budget == 0)
            goto done;
    }
    // The character that ended the field was read ahead and goes back, unless it ended the
    // input.
    in.next = p;
    in.StopHere();
    p = in.next;

done:
    if (failed)
        return false;
    in.next = p;
    {
        double x = ScaleByPowerOfTen(fraction, static_cast<int32_t>(0u - fraction_digits));
        x = ScaleByPowerOfTen(x + integer, static_cast<int32_t>(exponent));
        value = negative ? -x : x;
    }
    return true;
}

#endif
