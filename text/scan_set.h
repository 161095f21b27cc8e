// Scan-set fields of formatted input, '['. The set has no ranges: every character between
// '[' (or "[^") and the closing ']' is a member, '-' included.
#ifndef ORVANE_SCAN_SET_H
#define ORVANE_SCAN_SET_H

#include "text/scan_fields.h"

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

#endif
