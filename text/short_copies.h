// The short copies, lengths and runs of one character that the text functions write with: a
// few overlapping loads and stores in place of a library call for the usual short lengths.
// Each names its plain equivalent.
#ifndef ORVANE_SHORT_COPIES_H
#define ORVANE_SHORT_COPIES_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// Copies n bytes, at most kLongest (24 or less), and returns out + n; nothing for an n of 0 or
// less. Two overlapping loads and stores of one size class (8, 4 or 2 bytes; three of 8 above
// 16; one byte alone) write the n bytes, so that a few classes of length are predicted instead
// of every length, and every load comes before any store, so source and out may overlap in any
// way. The length keeps the caller's type (a size_t needs no sign extension in the addresses).
// Plain equivalent: memmove(out, source, n), out + n.
template <int32_t kLongest, typename Length>
inline char* CopyShort(char* out, const char* source, Length n) {
    static_assert(kLongest <= 24, "three stores of 8 bytes reach 24 bytes");
    if (kLongest > 8 && n >= 8) {
        uint64_t head, middle, tail;
        memcpy(&head, source, 8);
        memcpy(&tail, source + n - 8, 8);
        if (kLongest > 16 && n > 16) {
            memcpy(&middle, source + 8, 8);
            memcpy(out + 8, &middle, 8);
        }
        memcpy(out, &head, 8);
        memcpy(out + n - 8, &tail, 8);
    } else if (kLongest >= 4 && n >= 4) {
        uint32_t head, tail;
        memcpy(&head, source, 4);
        memcpy(&tail, source + n - 4, 4);
        memcpy(out, &head, 4);
        memcpy(out + n - 4, &tail, 4);
    } else if (n >= 2) {
        uint16_t head, tail;
        memcpy(&head, source, 2);
        memcpy(&tail, source + n - 2, 2);
        memcpy(out, &head, 2);
        memcpy(out + n - 2, &tail, 2);
    } else if (n == 1) {
        *out = *source;
    }
    return out + n;
}

// Moves a text of n characters to out, safe for any overlap; a text being appended to in place
// (text == out) stays where it is. Short texts, the usual ones, go without the library call.
// Plain equivalent: memmove(out, text, n).
inline void MoveText(char* out, const char* text, size_t n) {
    if (text == out)
        return;
    if (n >= 16)
        memmove(out, text, n);
    else
        CopyShort<15>(out, text, n);
}

// The length of a text: short ones by a plain scan, longer ones by the C library's strlen,
// which reads many bytes at a time. Plain equivalent: strlen(text).
inline size_t TextLength(const char* text) {
    for (size_t n = 0; n < 16; ++n)
        if (text[n] == '\0')
            return n;
    return 16 + strlen(text + 16);
}

// A '-' for a negative value, written without a branch: the sign of random values is no branch
// to predict. The '-' is always stored and then left behind when the value is not negative, so
// the caller must write at least one character after it. Plain equivalent: if (negative)
// *out++ = '-'; return out.
inline char* WriteMinusIfNegative(char* out, bool negative) {
    *out = '-';
    return out + (negative ? 1 : 0);
}

// Writes count copies of c and returns the position after them (nothing for a count of 0 or
// less; 64 bits, so that no width or precision overflows it). Fills are mostly short, so those
// take a few overlapping stores in place of a library call. Plain equivalent: memset(out, c,
// count), out + count.
inline char* WriteRun(char* out, char c, int64_t count) {
    if (count <= 0)
        return out;
    if (count <= 16) {
        uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(c);
        if (count >= 8) {
            memcpy(out, &pattern, 8);
            memcpy(out + count - 8, &pattern, 8);
        } else if (count >= 4) {
            uint32_t pattern4 = static_cast<uint32_t>(pattern);
            memcpy(out, &pattern4, 4);
            memcpy(out + count - 4, &pattern4, 4);
        } else {
            out[0] = c;
            out[count / 2] = c;
            out[count - 1] = c;
        }
        return out + count;
    }
    memset(out, c, static_cast<size_t>(count));
    return out + count;
}

#endif
