// The parsed directive of formatted input and the readers of its fields. Each reader works on
// the shared cursor of one call; its caller has already consumed the field's first character
// where the conversion skips white space.
#ifndef ORVANE_SCAN_FIELDS_H
#define ORVANE_SCAN_FIELDS_H

#include <stdint.h>

#include <limits>

#include "scan_input.h"

struct ScanDirective {
    bool suppress;   // '*': read and checked, neither stored nor counted
    int32_t width;   // 0 when none is given; a written 0 means the same
    bool forcePoint; // '$': '.' is the decimal point of a floating-point field
    bool longSize;   // 'l': a floating-point field is stored as a double ('h' is ignored)
    char conversion;
};

// Default widths of the fields whose width 0 does not mean "no limit".
constexpr int32_t kFloatDefaultWidth = 1000;
constexpr int32_t kTextDefaultWidth = 65535;

// How a field that reads up to a delimiter ended.
enum class FieldEnd {
    Matched,         // at a delimiter or by its width
    InputEnd,        // at the end marker, after storing at least one character
    InputEndNothing, // at the end marker with nothing stored (a suppressed field never stores)
};

// Integer of base 10 (optional '-'), 8 or 16. width 0 means no limit; the sign takes no width.
// False when the field holds no digit of the base.
bool ReadIntegerField(ScanCursor& in, int first, int32_t width, unsigned base, int32_t& value);

// Floating-point number. width 0 means 1000 characters, and the width counts every character
// of the field: sign, digits, point and exponent. False when the field is not a number.
bool ReadFloatField(ScanCursor& in, int first, int32_t width, char point, double& value);

// 's': a run of characters that are not white space, starting with first; width 0 means 65535.
// Terminates the destination (null when suppressed). InputEnd when the input ended the run.
FieldEnd ReadStringField(ScanCursor& in, int first, int32_t width, char* destination);

// 'c': exactly width characters (1 when 0), no terminator. False when the input ends first.
bool ReadCharField(ScanCursor& in, int32_t width, char* destination);

// '[': a run of members of the set [members, membersEnd), or of non-members when negated.
// width is the limit (65535 when the directive gives none). Terminates the destination (null
// when suppressed) only when the field matched; at the end of the input it stays unterminated.
FieldEnd ReadScanSetField(ScanCursor& in, const char* members, const char* membersEnd, bool negated,
                          char* destination, int32_t width);

// The nearest 32-bit float, rounding half to even, and infinite from the halfway point above
// the largest float on: what the IEEE conversion gives, spelled out because a C++ cast of an
// out-of-range double is undefined.
inline float NarrowToFloat(double x) {
    constexpr double kOverflow = 3.4028235677973366e38; // largest float + half its last step
    if (x >= kOverflow)
        return std::numeric_limits<float>::infinity();
    if (x <= -kOverflow)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

#endif
