// Integer fields of formatted input: 'd' and 'u' (base 10), 'o' (base 8), 'x' (base 16).
#include "scan_fields.h"

bool ReadIntegerField(ScanCursor& in, int first, int32_t width, unsigned base, int32_t& value) {
    ScanCursor cur = in; // a local copy stays in a register
    int c = first;
    bool negative = false;
    if (base == 10 && c == '-') { // no '+'; the sign takes no width
        negative = true;
        c = cur.Read();
    }
    unsigned digit = DigitValue(c);
    if (digit >= base)
        return false;
    uint32_t v = 0; // unsigned, so that the wrap-around modulo 2^32 is defined
    uint32_t left = static_cast<uint32_t>(width);
    for (;;) {
        v = v * base + digit;
        c = cur.Read();
        if (left != 0 && --left == 0)
            break;
        digit = DigitValue(c);
        if (digit >= base)
            break;
    }
    // The character read ahead goes back, whether a non-digit or the width ended the field.
    if (c != kEndMarker)
        cur.PushBack();
    in = cur;
    value = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
}
