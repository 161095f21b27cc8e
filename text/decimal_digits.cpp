// Normalisation, rounding and digit generation of the floating-point layouts.
#include "decimal_digits.h"

#include <string.h>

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

// The normalised values are 0 or in [1, 10). Such a value, and every value the digit loop goes
// through, is a multiple of 2^-52 below 16, so the loop can run in 64-bit integers counting
// units of 2^-52: the fraction x - d is exact, and (x - d) * 10 is rounded only when it reaches
// 2 and needs more than 53 bits, to nearest with ties to even, exactly as the double product
// is. This gives the digits of the double loop without its conversions.
//
// Times 10 is times 2 times 5, so every step adds a trailing zero bit, and rounding only clears
// more of them: after two steps the value is a multiple of 4, its product a multiple of 8, and
// no product needs the at most 3 bits that rounding could drop. Only two steps round.
constexpr uint64_t kUnit = uint64_t{1} << 52;

static char* DigitsOfUnits(char* p, uint64_t x, int32_t n) {
    int32_t i = 0;
    for (; i < n && i < 2; ++i) {
        *p++ = static_cast<char>('0' + (x >> 52));
        const uint64_t v = (x & (kUnit - 1)) * 10;
        // Bits beyond 53 significant ones: 0 below 2, 1 below 4, 2 below 8, 3 below 16.
        const unsigned s = (0x33332210u >> ((v >> 53) * 4)) & 15u;
        const uint64_t low = (uint64_t{1} << s) - 1;
        const uint64_t odd = (v >> s) & (s != 0);
        x = (v + (low >> 1) + odd) & ~low;
    }
    for (; i < n; ++i) {
        *p++ = static_cast<char>('0' + (x >> 52));
        x = (x & (kUnit - 1)) * 10;
    }
    return p;
}

static char* DigitsOfDouble(char* p, double x, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = static_cast<int32_t>(x); // truncation toward zero
        *p++ = static_cast<char>('0' + d);
        x = (x - d) * 10.0;
    }
    return p;
}

int32_t GenerateDigits(DecimalDigits* record, double x, int32_t count) {
    int32_t n = count < kMaxDigitCharacters ? count : kMaxDigitCharacters;
    if (n < 0)
        n = 0;
    char* p = record->digits;
    const int32_t computed = n < kComputedDigits ? n : kComputedDigits;
    if (x >= 1 && x < 10) {
        uint64_t bits;
        memcpy(&bits, &x, sizeof bits);
        const int exponent = static_cast<int>(bits >> 52) - 1023; // 0 to 3
        p = DigitsOfUnits(p, ((bits & (kUnit - 1)) | kUnit) << exponent, computed);
    } else if (x == 0) {
        p = DigitsOfUnits(p, 0, computed);
    } else {
        p = DigitsOfDouble(p, x, computed);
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
