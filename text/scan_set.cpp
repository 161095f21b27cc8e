// Scan-set fields of formatted input, '['. The set has no ranges: every character between
// '[' (or "[^") and the closing ']' is a member, '-' included.
#include "scan_fields.h"

namespace {

// One bit for each byte value, so that a member test costs the same for any size of set.
struct ByteSet {
    uint64_t bits[4];
    bool Has(int c) const {
        const unsigned b = static_cast<uint8_t>(c);
        return (bits[b >> 6] >> (b & 63u)) & 1u;
    }
};

} // namespace

FieldEnd ReadScanSetField(ScanCursor& in, const char* members, const char* membersEnd, bool negated,
                          char* destination, int32_t width) {
    ByteSet set{};
    for (const char* m = members; m != membersEnd; ++m) {
        const unsigned b = static_cast<uint8_t>(*m);
        set.bits[b >> 6] |= uint64_t{1} << (b & 63u);
    }
    if (negated)
        for (uint64_t& word : set.bits)
            word = ~word;
    // The end marker is tested before membership, so its bit never matters.

    ScanCursor cur = in;
    uint32_t left = static_cast<uint32_t>(width);
    char* out = destination;
    FieldEnd end = FieldEnd::Matched;
    for (;;) {
        const int c = cur.Read();
        if (c == kEndMarker) {
            end = out != destination ? FieldEnd::InputEnd : FieldEnd::InputEndNothing;
            break;
        }
        if (!set.Has(c)) {
            cur.PushBack();
            break;
        }
        if (out != nullptr)
            *out++ = static_cast<char>(c);
        if (--left == 0)
            break;
    }
    if (end == FieldEnd::Matched && out != nullptr)
        *out = '\0';
    in = cur;
    return end;
}
