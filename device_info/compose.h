// Bounded composition of key, section and path texts into fixed work buffers.
#ifndef ORVANE_COMPOSE_H
#define ORVANE_COMPOSE_H

#include <stddef.h>
#include <stdint.h>

#include "base/integer_digits.h"

// Appends text at buffer[length..], keeping the result within capacity bytes with its
// terminator. Returns the new length, or -1 (buffer unchanged beyond length) when it would not
// fit: a cut name would name another key or file.
inline int32_t ComposeAppend(char* buffer, int32_t length, int32_t capacity, const char* text) {
    int32_t i = length;
    for (; *text != '\0'; ++text, ++i) {
        if (i >= capacity - 1) {
            buffer[length] = '\0';
            return -1;
        }
        buffer[i] = *text;
    }
    buffer[i] = '\0';
    return i;
}

// Appends n in decimal, with a leading '-' when negative.
inline int32_t ComposeAppendInt(char* buffer, int32_t length, int32_t capacity, int32_t n) {
    char text[12];
    text[0] = '-';
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    *WriteBareDecimal(text + (n < 0 ? 1 : 0), magnitude) = '\0';
    return ComposeAppend(buffer, length, capacity, text);
}

#endif
