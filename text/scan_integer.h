// Integer fields of formatted input: 'd' and 'u' (base 10), 'o' (base 8), 'x' (base 16).
#ifndef ORVANE_SCAN_INTEGER_H
#define ORVANE_SCAN_INTEGER_H

#include "text/scan_fields.h"

// Digits of the base, as value * base + digit in 32 bits that wrap. width 0 means no limit.
// Whether a non-digit or the width ends the field, the character after the last digit has
// been read ahead, so a byte 0xFF there is consumed either way.
template <unsigned Base>
SCAN_INLINE bool ReadDigitsOfBase(ScanCursor& in, uint32_t width, uint32_t& value) {
    const unsigned char* p = in.next;
    unsigned digit = Base == 10 ? *p - unsigned{'0'} : DigitValue(*p);
    if (digit >= Base)
        return false;
    uint32_t v = 0; // unsigned, so that the wrap-around modulo 2^32 is defined
    if (width == 0) {
        do {
            v = v * Base + digit;
            ++p;
            digit = Base == 10 ? *p - unsigned{'0'} : DigitValue(*p);
        } while (digit < Base);
    } else {
        do {
            v = v * Base + digit;
            ++p;
            if (--width == 0)
                break;
            digit = Base == 10 ? *p - unsigned{'0'} : DigitValue(*p);
        } while (digit < Base);
    }
    in.next = p;
    in.StopHere();
    value = v;
    return true;
}

// Base 10 takes an optional '-' first, which costs no width; there is no '+' and no prefix
// ("0x1f" in base 16 is 0). False when the field holds no digit of the base.
SCAN_INLINE bool ReadIntegerField(ScanCursor& in, int32_t width, unsigned base, int32_t& value) {
    uint32_t v;
    bool ok;
    if (base == 10) {
        const bool negative = in.Peek() == '-';
        in.next += negative;
        ok = ReadDigitsOfBase<10>(in, static_cast<uint32_t>(width), v);
        if (negative)
            v = 0u - v;
    } else if (base == 16) {
        ok = ReadDigitsOfBase<16>(in, static_cast<uint32_t>(width), v);
    } else {
        ok = ReadDigitsOfBase<8>(in, static_cast<uint32_t>(width), v);
    }
    if (ok)
        value = static_cast<int32_t>(v);
    return ok;
}

#endif
