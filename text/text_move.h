// Moving a text of known length into the output, safe for any overlap with the source.
#ifndef ORVANE_TEXT_MOVE_H
#define ORVANE_TEXT_MOVE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// Short texts are moved by two overlapping loads and two stores of the same width, every load
// before any store, so the result is that of memmove without the library call.
inline void MoveText(char* out, const char* text, size_t n) {
    if (text == out)
        return; // a text being appended to in place stays where it is
    if (n >= 16) {
        memmove(out, text, n);
    } else if (n >= 8) {
        uint64_t head, tail;
        memcpy(&head, text, 8);
        memcpy(&tail, text + n - 8, 8);
        memcpy(out, &head, 8);
        memcpy(out + n - 8, &tail, 8);
    } else if (n >= 4) {
        uint32_t head, tail;
        memcpy(&head, text, 4);
        memcpy(&tail, text + n - 4, 4);
        memcpy(out, &head, 4);
        memcpy(out + n - 4, &tail, 4);
    } else if (n >= 2) {
        uint16_t head, tail;
        memcpy(&head, text, 2);
        memcpy(&tail, text + n - 2, 2);
        memcpy(out, &head, 2);
        memcpy(out + n - 2, &tail, 2);
    } else if (n == 1) {
        *out = *text;
    }
}

// The length of a text: short ones by a plain scan, longer ones by the C library's strlen,
// which reads many bytes at a time.
inline size_t TextLength(const char* text) {
    for (size_t n = 0; n < 16; ++n)
        if (text[n] == '\0')
            return n;
    return 16 + strlen(text + 16);
}

#endif
