// Formatted input: walks the format, one literal or directive at a time, over one cursor on
// the input, and stores each field through the next destination of the argument list.
#include "ltext.h"
#include "power_of_ten.h"
#include "scan_fields.h"

namespace {

// Reads until a character that is not white space; that one goes back unless it ends the input.
inline void SkipSpace(ScanCursor& in) {
    int c;
    do
        c = in.Read();
    while (IsScanSpace(c));
    if (c != kEndMarker)
        in.PushBack();
}

// Reads until a character that is not white space and hands it over, consumed.
inline int SkipSpaceAndRead(ScanCursor& in) {
    int c;
    do
        c = in.Read();
    while (IsScanSpace(c));
    return c;
}

// Parses the directive after its '%': '*', width digits, '$', 'l' or 'h', conversion, each
// only in this place. Returns the format position of the conversion character.
inline const char* ParseDirective(const char* f, ScanDirective& d) {
    d.suppress = *f == '*';
    f += d.suppress;
    uint32_t width = 0; // 32-bit arithmetic that wraps, like the stored signed width
    for (; IsDecimalDigit(*f); ++f)
        width = width * 10u + static_cast<uint32_t>(*f - '0');
    d.width = static_cast<int32_t>(width);
    d.forcePoint = *f == '$';
    f += d.forcePoint;
    d.longSize = *f == 'l';
    f += (*f == 'l' || *f == 'h');
    d.conversion = *f;
    return f;
}

} // namespace

extern "C" int32_t ORVANE_STDCALL lvsscanf(const char* input, const char* format,
                                           va_list arguments) {
    ScanCursor in{input};
    int32_t assigned = 0;
    const char* f = format;
    for (;;) {
        const char fc = *f;
        if (fc == '\0')
            return assigned;
        if (fc == ' ' || fc == '\t' || fc == '\n') {
            SkipSpace(in);
            ++f;
            continue;
        }
        if (fc != '%') {
            // A literal that does not match is skipped, not an error.
            ++f;
            const int c = in.Read();
            if (c == static_cast<signed char>(fc))
                continue;
            if (c != kEndMarker) {
                in.PushBack();
                continue;
            }
            if (assigned != 0)
                continue;
            return 0;
        }

        ScanDirective d;
        f = ParseDirective(f + 1, d);
        int first = 0;
        if (d.conversion != 'c' && d.conversion != '[') {
            first = SkipSpaceAndRead(in);
            if (first == kEndMarker)
                return assigned != 0 ? assigned : -1;
        }

        switch (d.conversion) {
        case '%':
            if (first != '%')
                return assigned;
            break;
        case 'd':
        case 'u':
        case 'o':
        case 'x': {
            const unsigned base = d.conversion == 'o' ? 8u : d.conversion == 'x' ? 16u : 10u;
            int32_t value;
            if (!ReadIntegerField(in, first, d.width, base, value))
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
            if (!ReadFloatField(in, first, d.width, d.forcePoint ? '.' : DecimalSeparator, value))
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
            const FieldEnd end = ReadStringField(in, first, d.width, dest);
            assigned += !d.suppress;
            if (end != FieldEnd::Matched)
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
            const char* members = f + 1;
            const bool negated = *members == '^';
            members += negated;
            const char* close = members;
            while (*close != ']' && *close != '\0')
                ++close;
            if (*close == '\0')
                return assigned;
            f = close;
            char* dest = d.suppress ? nullptr : va_arg(arguments, char*);
            const int32_t width = d.width != 0 ? d.width : kTextDefaultWidth;
            const FieldEnd end = ReadScanSetField(in, members, close, negated, dest, width);
            if (end == FieldEnd::InputEndNothing && assigned == 0)
                return -1;
            if (end != FieldEnd::Matched)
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
