// Character fields of formatted input: 's' (a run up to white space) and 'c' (a fixed count).
#ifndef ORVANE_SCAN_TEXT_H
#define ORVANE_SCAN_TEXT_H

#include "text/scan_fields.h"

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

#endif
