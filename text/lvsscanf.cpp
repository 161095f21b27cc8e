// Formatted input: walks the format, one literal or directive at a time, over one cursor on
// the input, and stores each field through the next destination of the argument list.
#include "text/ltext.h"
#include "text/scan_fields.h"
#include "text/scan_number.h"
#include "text/scan_set.h"
#include "text/scan_text.h"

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
