// Normalisation, rounding and digit generation of the floating-point layouts.
#include "decimal_digits.h"

#include "power_of_ten.h"

double NormaliseDecimal(DecimalDigits* record, double x) {
    if (x == 0)
        return x;
    const double* T = PowersOfTen.positive;
    const double* R = PowersOfTen.reciprocal;
    int32_t shift = 0;
    if (x >= 1) {
        for (int k = 8; k >= 1; --k) {
            if (x >= T[k]) {
                x = x * R[k];
                shift += 1 << k;
            }
        }
        if (x >= T[0]) {
            x = R[0] * x;
            shift += 1;
        }
    } else {
        for (int k = 8; k >= 0; --k) {
            if (x <= R[k]) {
                x = x * T[k];
                shift -= 1 << k;
            }
        }
        if (x < 1) {
            x = x * 10.0;
            shift -= 1;
        }
    }
    record->pointPosition += shift;
    return x;
}

double RoundAtPlace(double x, int32_t place) {
    if (x == 0 || place < 0 || place > 16)
        return x;
    const double* R = PowersOfTen.reciprocal;
    double c = 0.5;
    // Weights 16, 8, 4, 2, 1: the factors of 10^-place, largest first.
    for (int k = 4; k >= 0; --k) {
        if (place >= (1 << k)) {
            c = c * R[k];
            place -= 1 << k;
        }
    }
    return x + c;
}

int32_t GenerateDigits(DecimalDigits* record, double x, int32_t count) {
    int32_t n = count < kMaxDigitCharacters ? count : kMaxDigitCharacters;
    if (n < 0)
        n = 0;
    char* p = record->digits;
    int32_t computed = n < kComputedDigits ? n : kComputedDigits;
    for (int32_t i = 0; i < computed; ++i) {
        int32_t d = static_cast<int32_t>(x); // truncation toward zero
        *p++ = static_cast<char>('0' + d);
        x = (x - d) * 10.0;
    }
    for (int32_t i = computed; i < n; ++i)
        *p++ = '0';
    *p = '\0';
    return n;
}

int32_t PrepareExponentDigits(DecimalDigits* record, double x, int32_t count) {
    record->belowZero = x < 0;
    if (x < 0)
        x = -x;
    record->pointPosition = 1;
    x = NormaliseDecimal(record, x);
    x = RoundAtPlace(x, count - 1);
    x = NormaliseDecimal(record, x);
    return GenerateDigits(record, x, count);
}

int32_t PrepareFixedDigits(DecimalDigits* record, double x, int32_t places) {
    record->belowZero = x < 0;
    if (x < 0)
        x = -x;
    record->pointPosition = 1;
    x = RoundAtPlace(x, places);
    x = NormaliseDecimal(record, x);
    // For some values at or just below an even power of ten the cascade of rounded products
    // ends at exactly 10 rather than below it. Those are written as the digits of 1 with the
    // point one place further right, which is the value they stand for.
    if (x >= 10.0) {
        x = PowersOfTen.reciprocal[0] * x;
        record->pointPosition += 1;
    }
    int64_t count = static_cast<int64_t>(record->pointPosition) + places;
    if (count > kMaxDigitCharacters)
        count = kMaxDigitCharacters;
    return GenerateDigits(record, x, static_cast<int32_t>(count));
}
