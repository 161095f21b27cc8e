// Decimal digits of a double for the floating-point layouts: normalisation into [1, 10) by the
// power-of-ten tables, rounding by half a unit of a decimal place, and the truncating digit loop.
// Every step is one IEEE double operation rounded on its own, so every build gives the same
// digits. All of it is inline: the layouts call these steps in their inner paths.
#ifndef ORVANE_FLOAT_DIGITS_H
#define ORVANE_FLOAT_DIGITS_H

#include <math.h>
#include <stdint.h>
#include <string.h>

#include "text/float_layout.h"
#include "text/power_of_ten.h"

// At most 23 digit characters; digits after the 16th are always '0'.
constexpr int32_t kMaxDigitCharacters = 23;
constexpr int32_t kComputedDigits = 16;

// The tables of the steps. tests/float_digits_test.cpp makes each again from the steps it stands
// for and prints it as it should read when an entry differs.

namespace decimal_steps {

// The steps k = 3, 2, 1, 0 of the cascade are a binary search for a shift from 0 to 15, and that
// shift never falls as x grows (a step taken adds more than all the later steps can). So it is
// the number of these thresholds that x reaches: the least doubles for which the four rounded
// steps give shifts 1 to 15. They are the powers of ten except where the rounded products
// reach 10 a unit below one (1e6 and 1e14). The cascade's own multiplications then follow, in
// its order, with a factor of 1 (exact) for each step not taken (the pairs of kScaleFactors), so
// no branch depends on the digits of x.
inline constexpr double kLargeThreshold[17] = {
    0.0, // shift 0: every x
    0x1.4000000000000p+3,
    0x1.9000000000000p+6,
    0x1.f400000000000p+9,
    0x1.3880000000000p+13,
    0x1.86a0000000000p+16,
    0x1.e847fffffffffp+19,
    0x1.312d000000000p+23,
    0x1.7d78400000000p+26,
    0x1.dcd6500000000p+29,
    0x1.2a05f20000000p+33,
    0x1.74876e8000000p+36,
    0x1.d1a94a2000000p+39,
    0x1.2309ce5400000p+43,
    0x1.6bcc41e8fffffp+46,
    0x1.c6bf526340000p+49,
    HUGE_VAL, // no shift 16
};

// For values below 1 the four steps k = 3, 2, 1, 0 give a shift that never grows as x grows:
// the number of these thresholds that x is at most, the greatest doubles for which the steps
// give shifts 1 to 15 (the reciprocal powers of ten, or a unit above them for 1e-7, 1e-11 and
// 1e-13).
inline constexpr double kSmallThreshold[17] = {
    HUGE_VAL, // shift 0: every x
    0x1.999999999999ap-4,
    0x1.47ae147ae147bp-7,
    0x1.0624dd2f1a9fcp-10,
    0x1.a36e2eb1c432dp-14,
    0x1.4f8b588e368f1p-17,
    0x1.0c6f7a0b5ed8dp-20,
    0x1.ad7f29abcaf49p-24,
    0x1.5798ee2308c3ap-27,
    0x1.12e0be826d695p-30,
    0x1.b7cdfd9d7bdbbp-34,
    0x1.5fd7fe1796496p-37,
    0x1.19799812dea11p-40,
    0x1.c25c268497683p-44,
    0x1.6849b86a12b9bp-47,
    0x1.203af9ee75616p-50,
    0.0, // no shift 16
};

// Half a unit of each place: 0.5 times 1e-16, 1e-8, 1e-4, 1e-2 and 1e-1 as the binary digits of
// the place select them, largest first, each product rounded.
struct HalfUnits {
    double of[17];
};

inline constexpr HalfUnits MakeHalfUnits() {
    HalfUnits h{};
    for (int32_t place = 0; place <= 16; ++place) {
        double c = 0.5;
        int32_t rest = place;
        for (int k = 4; k >= 0; --k) {
            if (rest >= (1 << k)) {
                c = c * PowersOfTen.reciprocal[k];
                rest -= 1 << k;
            }
        }
        h.of[place] = c;
    }
    return h;
}

inline constexpr HalfUnits kHalfUnits = MakeHalfUnits();

// The normalised values are 0 or in [1, 10). Such a value, and every value the digit loop goes
// through, is a multiple of 2^-52 below 16, so the loop can run in 64-bit integers counting
// units of 2^-52: the fraction x - d is exact, and (x - d) * 10 is rounded only when it reaches
// 2 and needs more than 53 bits, to nearest with ties to even, exactly as the double product
// is. This gives the digits of the double loop without its conversions.
//
// Times 10 is times 2 times 5, so every step adds a trailing zero bit, and rounding only clears
// more of them: after two steps the value is a multiple of 4, its product a multiple of 8, and
// no product needs the at most 3 bits that rounding could drop. Only two steps round.
inline constexpr uint64_t kUnit = uint64_t{1} << 52;

// For each binade [2^b, 2^(b+1)) from b = -15 to 56: the one-digit point position at its start,
// and the least x of the binade where that position is one more (HUGE_VAL when it stays). The
// position never falls as x grows and goes up at most once in a binade (a binade spans less
// than a decade). tests/float_digits_test.cpp makes the entries again by bisection over the
// doubles with the steps themselves and prints the table as it should read when one differs.
struct BinadePointPositions {
    int32_t start;
    double next;
};
inline constexpr BinadePointPositions kBinadePointPositions[72] = {
    {-4, HUGE_VAL},              // 2^-15
    {-4, 0x1.8e757928e0c9dp-14}, // 2^-14
    {-3, HUGE_VAL},              // 2^-13
    {-3, HUGE_VAL},              // 2^-12
    {-3, 0x1.f212d77318fc5p-11}, // 2^-11
    {-2, HUGE_VAL},              // 2^-10
    {-2, HUGE_VAL},              // 2^-9
    {-2, HUGE_VAL},              // 2^-8
    {-2, 0x1.374bc6a7ef9dbp-7},  // 2^-7
    {-1, HUGE_VAL},              // 2^-6
    {-1, HUGE_VAL},              // 2^-5
    {-1, 0x1.851eb851eb852p-4},  // 2^-4
    {0, HUGE_VAL},               // 2^-3
    {0, HUGE_VAL},               // 2^-2
    {0, 0x1.e666666666666p-1},   // 2^-1
    {1, HUGE_VAL},               // 2^0
    {1, HUGE_VAL},               // 2^1
    {1, HUGE_VAL},               // 2^2
    {1, 0x1.3p+3},               // 2^3
    {2, HUGE_VAL},               // 2^4
    {2, HUGE_VAL},               // 2^5
    {2, 0x1.7cp+6},              // 2^6
    {3, HUGE_VAL},               // 2^7
    {3, HUGE_VAL},               // 2^8
    {3, 0x1.dbp+9},              // 2^9
    {4, HUGE_VAL},               // 2^10
    {4, HUGE_VAL},               // 2^11
    {4, HUGE_VAL},               // 2^12
    {4, 0x1.28ep+13},            // 2^13
    {5, HUGE_VAL},               // 2^14
    {5, HUGE_VAL},               // 2^15
    {5, 0x1.7318p+16},           // 2^16
    {6, HUGE_VAL},               // 2^17
    {6, HUGE_VAL},               // 2^18
    {6, 0x1.cfddfffffffffp+19},  // 2^19
    {7, HUGE_VAL},               // 2^20
    {7, HUGE_VAL},               // 2^21
    {7, HUGE_VAL},               // 2^22
    {7, 0x1.21eacp+23},          // 2^23
    {8, HUGE_VAL},               // 2^24
    {8, HUGE_VAL},               // 2^25
    {8, 0x1.6a657p+26},          // 2^26
    {9, HUGE_VAL},               // 2^27
    {9, HUGE_VAL},               // 2^28
    {9, 0x1.c4feccp+29},         // 2^29
    {10, HUGE_VAL},              // 2^30
    {10, HUGE_VAL},              // 2^31
    {10, HUGE_VAL},              // 2^32
    {10, 0x1.1b1f3f8p+33},       // 2^33
    {11, HUGE_VAL},              // 2^34
    {11, HUGE_VAL},              // 2^35
    {11, 0x1.61e70f6p+36},       // 2^36
    {12, HUGE_VAL},              // 2^37
    {12, HUGE_VAL},              // 2^38
    {12, 0x1.ba60d338p+39},      // 2^39
    {13, HUGE_VAL},              // 2^40
    {13, HUGE_VAL},              // 2^41
    {13, HUGE_VAL},              // 2^42
    {13, 0x1.147c8403p+43},      // 2^43
    {14, HUGE_VAL},              // 2^44
    {14, HUGE_VAL},              // 2^45
    {14, 0x1.599ba503bffffp+46}, // 2^46
    {15, HUGE_VAL},              // 2^47
    {15, HUGE_VAL},              // 2^48
    {15, 0x1.b0028e44bp+49},     // 2^49
    {16, HUGE_VAL},              // 2^50
    {16, HUGE_VAL},              // 2^51
    {16, HUGE_VAL},              // 2^52
    {16, 0x1.0e0198eaeep+53},    // 2^53
    {17, HUGE_VAL},              // 2^54
    {17, HUGE_VAL},              // 2^55
    {17, 0x1.5181ff25a98p+56},   // 2^56
};

} // namespace decimal_steps

// The steps.

namespace decimal_steps {

// floor(n * log10(2)) for n from 0 to 60, as the start of the threshold search.
inline int32_t DecimalDigitsOfBinade(int32_t n) {
    return (n * 1233) >> 12;
}

inline int32_t BinaryExponent(double x) {
    uint64_t bits;
    memcpy(&bits, &x, sizeof bits);
    return static_cast<int32_t>((bits >> 52) & 0x7FF) - 1023;
}

inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

inline char* DigitsOfUnits(char* p, uint64_t x, int32_t n) {
    int32_t i = 0;
    for (; i < n && i < 2; ++i) {
        *p++ = static_cast<char>('0' + (x >> 52));
        const uint64_t v = (x & (kUnit - 1)) * 10;
        // The bits beyond 53 significant ones, as a mask: none below 2, one below 4, two below
        // 8, three below 16. Rounding to nearest, ties to even: add half a unit less one, plus
        // the lowest kept bit, and clear the dropped bits.
        const uint64_t t = v >> 53;
        const uint64_t low = t | t >> 1 | t >> 2;
        const uint64_t kept = (low + 1) & ~uint64_t{1}; // lowest kept bit; none when none drop
        x = (v + (low >> 1) + ((v & kept) != 0)) & ~low;
    }
    for (; i < n; ++i) {
        *p++ = static_cast<char>('0' + (x >> 52));
        x = (x & (kUnit - 1)) * 10;
    }
    return p;
}

inline char* DigitsOfDouble(char* p, double x, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = static_cast<int32_t>(x); // truncation toward zero
        *p++ = static_cast<char>('0' + d);
        x = (x - d) * 10.0;
    }
    return p;
}

// Both preparations start alike: the magnitude kept, the point at 1.
inline double StartPreparation(DecimalDigits* record, double x) {
    record->pointPosition = 1;
    return x < 0 ? -x : x;
}

} // namespace decimal_steps

// x (not below zero) scaled into [1, 10); the decimal exponent is added to pointPosition.
// Zero is returned unchanged.
inline double NormaliseDecimal(DecimalDigits* record, double x) {
    using namespace decimal_steps;
    if (x == 0)
        return x;
    const double* t = PowersOfTen.positive;
    const double* r = PowersOfTen.reciprocal;
    int32_t shift = 0;
    if (x >= 1) {
        if (x < 10) // no step applies
            return x;
        if (x >= t[4]) { // beyond the usual magnitudes
            for (int k = 8; k >= 4; --k) {
                if (x >= t[k]) {
                    x = x * r[k];
                    shift += 1 << k;
                }
            }
        }
        // x lies in [2^e, 2^(e+1)), so its shift is the estimate or one more.
        const int32_t e = Clamp(DecimalDigitsOfBinade(Clamp(BinaryExponent(x), 0, 60)), 0, 15);
        const int32_t s = e + (x >= kLargeThreshold[e + 1]);
        x = x * kScaleFactors.reciprocal[3][s >> 3];
        x = x * kScaleFactors.reciprocal[2][(s >> 2) & 1];
        x = x * kScaleFactors.reciprocal[1][(s >> 1) & 1];
        x = kScaleFactors.reciprocal[0][s & 1] * x;
        shift += s;
    } else {
        if (x <= r[4]) {
            for (int k = 8; k >= 4; --k) {
                if (x <= r[k]) {
                    x = x * t[k];
                    shift -= 1 << k;
                }
            }
        }
        // x lies in [2^e, 2^(e+1)) with e < 0: its shift is the estimate or one more.
        const int32_t n = Clamp(-(BinaryExponent(x) + 1), 0, 60);
        const int32_t e = Clamp(DecimalDigitsOfBinade(n), 0, 15);
        const int32_t s = e + (x <= kSmallThreshold[e + 1]);
        x = x * kScaleFactors.positive[3][s >> 3];
        x = x * kScaleFactors.positive[2][(s >> 2) & 1];
        x = x * kScaleFactors.positive[1][(s >> 1) & 1];
        x = x * kScaleFactors.positive[0][s & 1];
        shift -= s;
        if (x < 1) {
            x = x * 10.0;
            shift -= 1;
        }
    }
    record->pointPosition += shift;
    return x;
}

// NormaliseDecimal from the point at 1, as every preparation begins.
inline double NormaliseFromOne(DecimalDigits* record, double x) {
    record->pointPosition = 1;
    return NormaliseDecimal(record, x);
}

// x plus half a unit of the decimal place `place` (0 to 16); other places and zero are left.
inline double RoundAtPlace(double x, int32_t place) {
    using namespace decimal_steps;
    if (x == 0 || place < 0 || place > 16)
        return x;
    return x + kHalfUnits.of[place];
}

// Writes min(count, 23) digit characters of x (expected in [0, 10)) and the terminator;
// returns the number written.
inline int32_t GenerateDigits(DecimalDigits* record, double x, int32_t count) {
    using namespace decimal_steps;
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
    } else if (x > 0 && x < 1) { // not from a normalisation, but within the loop's range
        p = DigitsOfDouble(p, x, computed);
    } else { // zero; and, outside the range the loop serves, zeros rather than non-digits
        p = DigitsOfUnits(p, 0, computed);
    }
    for (int32_t i = computed; i < n; ++i)
        *p++ = '0';
    *p = '\0';
    return n;
}

// The rest of PrepareExponentDigits for an x that NormaliseDecimal has just left (its shift
// already in pointPosition): rounding, the second normalisation and the digits.
inline int32_t ExponentDigitsOfNormalised(DecimalDigits* record, double x, int32_t count) {
    x = RoundAtPlace(x, count - 1);
    // The second normalisation: x is in [1, 10.5) or 0 here, where only the last step of the
    // cascade can apply.
    if (x >= 10.0) {
        x = PowersOfTen.reciprocal[0] * x;
        record->pointPosition += 1;
    }
    return GenerateDigits(record, x, count);
}

// The first count significant digits of x, rounded at the last; returns the digit count.
inline int32_t PrepareExponentDigits(DecimalDigits* record, double x, int32_t count) {
    using namespace decimal_steps;
    x = NormaliseDecimal(record, StartPreparation(record, x));
    return ExponentDigitsOfNormalised(record, x, count);
}

// The digits of x rounded to `places` decimal places; returns the digit count.
inline int32_t PrepareFixedDigits(DecimalDigits* record, double x, int32_t places) {
    using namespace decimal_steps;
    x = RoundAtPlace(StartPreparation(record, x), places);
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

// The point position of x rounded to one significant digit, the pointPosition that
// PrepareExponentDigits(record, x, 1) leaves, without its normalisation: true and *position
// set for an x from 2^-15 up to below 2^57; false for every other x (zero included).
inline bool OneDigitPointPosition(double x, int32_t* position) {
    using namespace decimal_steps;
    // Plain equivalent: pointPosition 1, then NormaliseDecimal(record, x), then one more when
    // RoundAtPlace(normalised, 0) reaches 10.
    const int32_t b = BinaryExponent(x);
    if (b < -15 || b > 56)
        return false;
    const BinadePointPositions& binade = kBinadePointPositions[b + 15];
    *position = binade.start + (x >= binade.next);
    return true;
}

#endif
