// Formatted input: walks the format, one literal or directive at a time, over one cursor on
// the input, and stores each field through the next destination of the argument list.
#include <stdint.h>
#include <limits>

#include "text/directive_grammar.h"
#include "text/ltext.h"
#include "text/number_reader.h"

// The input side of formatted input: one cursor over the input text and the character
// classes that the readers test.
//
// A read takes the byte under the cursor as a signed 8-bit value and moves past it; at the
// terminator it gives the end marker -1 and stays, and a byte 0xFF also gives -1 but is
// consumed. A character that was read and did not fit is pushed back unless it is the end
// marker. Reading and pushing back leaves the cursor where it was, so the readers look at the
// byte under the cursor and move past it only when they keep it; where they stop at a byte they
// do not keep, StopHere() settles the one difference: a byte 0xFF stays consumed.
//
// Nothing looks past the terminator, so a call costs what it consumes, whatever the length of
// the rest of the input.

struct ScanCursor {
    const unsigned char* next;

    unsigned Peek() const { return *next; }
    void StopHere() { next += *next == 0xFF; }
};

// The bytes that read as the end marker: the terminator, and 0xFF.
constexpr bool IsEndByte(unsigned b) {
    return static_cast<uint8_t>(b + 1) <= 1u;
}

// White space of formatted input: 0x09 to 0x0D and the space. Bytes 0x80 to 0xFF are in no
// class.
constexpr bool IsScanSpace(unsigned b) {
    return b == ' ' || b - 0x09 < 5u;
}

// The bytes that end an 's' field: white space and the end of the input.
struct StopTable {
    bool stops[256];
};

constexpr StopTable MakeStopTable() {
    StopTable t{};
    for (unsigned b = 0; b < 256; ++b)
        t.stops[b] = IsScanSpace(b) || IsEndByte(b);
    return t;
}

inline constexpr StopTable kStringStops = MakeStopTable();

inline bool EndsString(unsigned b) {
    return kStringStops.stops[b];
}

// What the field readers of formatted input share. Each reader
// (the number, text and set fields below) works on the cursor of one call.
// The readers of fields that skip white space start with the cursor on the field's first
// character, which the skip has found and which is not the end of the input.

// How a field that reads up to a delimiter ended.
enum class FieldEnd {
    kMatched,         // at a delimiter or by its width
    kInputEnd,        // at the end of the input, after storing at least one character
    kInputEndNothing, // at the end of the input with nothing stored (suppressed fields never store)
};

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

// Number fields of formatted input, read by the one number reader under the fields' rules:
// 'd' and 'u' (base 10), 'o' (base 8), 'x' (base 16), and 'e', 'f', 'g', 'E', 'G', all alike.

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

// Scan-set fields of formatted input, '['. The set has no ranges: every character between
// '[' (or "[^") and the closing ']' is a member, '-' included.

// One bit for each byte value, so that a member test costs the same for any size of set.
struct ScanSet {
    uint64_t bits[4];
    bool Has(unsigned b) const { return (bits[b >> 6] >> (b & 63u)) & 1u; }
};

// A run of members of [members, membersEnd), or of non-members when negated, at most width of
// them (65535 when the directive gives none). A non-member stays unread. On Matched the
// destination (null when suppressed) is terminated, also when empty; at the end of the input
// it keeps what was stored without a terminator.
ORVANE_ALWAYS_INLINE FieldEnd ReadScanSetField(ScanCursor& in, const char* members,
                                               const char* membersEnd, bool negated,
                                               char* destination, int32_t width) {
    ScanSet set{};
    for (const char* m = members; m != membersEnd; ++m) {
        const unsigned b = static_cast<unsigned char>(*m);
        set.bits[b >> 6] |= uint64_t{1} << (b & 63u);
    }
    if (negated)
        for (uint64_t& word : set.bits)
            word = ~word;
    // The end of the input is tested before membership, so the bits of 0 and 0xFF never count.

    const unsigned char* p = in.next;
    const unsigned char* const start = p;
    uint32_t left = static_cast<uint32_t>(width);
    FieldEnd end = FieldEnd::kMatched;
    for (;;) {
        const unsigned b = *p;
        if (IsEndByte(b)) {
            end = FieldEnd::kInputEnd;
            break;
        }
        if (!set.Has(b))
            break;
        ++p;
        if (--left == 0)
            break;
    }
    const uint32_t n = static_cast<uint32_t>(p - start);
    if (destination != nullptr) {
        for (uint32_t i = 0; i < n; ++i)
            destination[i] = static_cast<char>(start[i]);
        if (end == FieldEnd::kMatched)
            destination[n] = '\0';
    }
    in.next = p;
    if (end == FieldEnd::kInputEnd) {
        in.StopHere();
        if (destination == nullptr || n == 0)
            end = FieldEnd::kInputEndNothing;
    }
    return end;
}

// Character fields of formatted input: 's' (a run up to white space) and 'c' (a fixed count).

// 's': the first character, then characters up to white space, which stays unread, at most
// width of them (65535 when 0). The destination (null when suppressed) is terminated also when
// the end of the input stops the run; that is InputEnd. A field ended by its width reads
// nothing further.
ORVANE_ALWAYS_INLINE FieldEnd ReadStringField(ScanCursor& in, int32_t width, char* destination) {
    const unsigned char* p = in.next;
    uint32_t left = static_cast<uint32_t>(width != 0 ? width : kTextDefaultWidth);
    // The first character, found by the white-space skip, then one test per character for
    // white space and the end of the input together.
    unsigned b = *p;
    if (destination != nullptr) {
        char* out = destination;
        do {
            *out++ = static_cast<char>(b);
            b = *++p;
        } while (--left != 0 && !EndsString(b));
        *out = '\0';
    } else {
        do
            b = *++p;
        while (--left != 0 && !EndsString(b));
    }
    in.next = p;
    if (left != 0 && IsEndByte(b)) {
        in.StopHere();
        return FieldEnd::kInputEnd;
    }
    return FieldEnd::kMatched;
}

// 'c': exactly width characters (1 when 0), white space included, no terminator. False when the
// input ends first; the characters read until then stay in the destination (null when
// suppressed).
ORVANE_ALWAYS_INLINE bool ReadCharField(ScanCursor& in, int32_t width, char* destination) {
    const unsigned char* p = in.next;
    uint32_t count = static_cast<uint32_t>(width != 0 ? width : 1);
    bool complete = true;
    for (; count != 0; --count, ++p) {
        if (IsEndByte(*p)) {
            complete = false;
            break;
        }
        if (destination != nullptr)
            *destination++ = static_cast<char>(*p);
    }
    in.next = p;
    if (!complete)
        in.StopHere();
    return complete;
}

namespace {

// Moves past white space; the character after it goes back unless it ends the input.
inline void SkipSpace(ScanCursor& in) {
    while (IsScanSpace(in.Peek()))
        ++in.next;
    in.StopHere();
}

} // namespace

extern "C" int32_t ORVANE_STDCALL lvsscanf(const char* input, const char* format,
                                           va_list arguments) {
    ScanCursor in{reinterpret_cast<const unsigned char*>(input)};
    int32_t assigned = 0;
    const char* f = format;
    for (;;) {
        const unsigned char fc = static_cast<unsigned char>(*f);
        if (fc == '\0')
            return assigned;
        if (fc == ' ' || fc == '\t' || fc == '\n') {
            SkipSpace(in);
            ++f;
            continue;
        }
        if (fc != '%') {
            // One character is read. A literal that does not match is skipped, not an error;
            // so is one that meets the end of the input once a field is stored. A literal
            // byte 0xFF reads as the end marker, which it then equals.
            ++f;
            const unsigned b = in.Peek();
            if (!IsEndByte(b)) {
                in.next += b == fc;
                continue;
            }
            in.StopHere();
            if (fc == 0xFF || assigned != 0)
                continue;
            return 0;
        }

        ScanDirective d;
        f = ParseScanDirective(f + 1, d);
        if (d.conversion != 'c' && d.conversion != '[') {
            // The first character that is not white space; the end of the input here gives -1
            // while nothing is stored.
            while (IsScanSpace(in.Peek()))
                ++in.next;
            if (IsEndByte(in.Peek())) {
                in.StopHere();
                return assigned != 0 ? assigned : -1;
            }
        }

        switch (d.conversion) {
        case '%':
            if (in.Peek() != '%')
                return assigned;
            ++in.next;
            break;
        case 'd':
        case 'u':
        case 'o':
        case 'x': {
            const unsigned base = d.conversion == 'o' ? 8u : d.conversion == 'x' ? 16u : 10u;
            int32_t value;
            if (!ReadIntegerField(in, d.width, base, value))
                return assigned;
            if (!d.suppress) {
                *va_arg(arguments, int32_t*) = value;
                ++assigned;
            }
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G': {
            double value;
            if (!ReadFloatField(in, d.width, d.forcePoint ? '.' : DecimalSeparator, value))
                return assigned;
            if (!d.suppress) {
                if (d.longSize)
                    *va_arg(arguments, double*) = value;
                else
                    *va_arg(arguments, float*) = NarrowToFloat(value);
                ++assigned;
            }
            break;
        }
        case 's': {
            char* dest = d.suppress ? nullptr : va_arg(arguments, char*);
            const FieldEnd end = ReadStringField(in, d.width, dest);
            assigned += !d.suppress;
            if (end != FieldEnd::kMatched)
                return assigned;
            break;
        }
        case 'c': {
            char* dest = d.suppress ? nullptr : va_arg(arguments, char*);
            if (!ReadCharField(in, d.width, dest))
                return assigned;
            assigned += !d.suppress;
            break;
        }
        case '[': {
            ScanSetMembers set;
            if (!FindScanSetMembers(f, set))
                return assigned;
            f = set.end;
            char* dest = d.suppress ? nullptr : va_arg(arguments, char*);
            const int32_t width = d.width != 0 ? d.width : kTextDefaultWidth;
            const FieldEnd end = ReadScanSetField(in, set.first, set.end, set.negated, dest, width);
            if (end == FieldEnd::kInputEndNothing && assigned == 0)
                return -1;
            if (end != FieldEnd::kMatched)
                return assigned;
            assigned += !d.suppress;
            break;
        }
        default: // not a conversion, the format's terminator included
            return assigned;
        }
        ++f; // past the conversion character, or the ']' that closed the set
    }
}
