// Text to signed 32-bit integer, wrapping around on overflow.
#include "text/ltext.h"

extern "C" int32_t ORVANE_STDCALL latol(const char* text) {
    const char* s = text;
    while (*s == ' ' || *s == '\t')
        ++s;
    bool negative = false;
    if (*s == '-') {
        negative = true;
        ++s;
    }
    uint32_t v = 0; // unsigned, so that the wrap-around is defined
    for (; static_cast<unsigned char>(*s - '0') < 10; ++s)
        v = v * 10u + static_cast<uint32_t>(*s - '0');
    return static_cast<int32_t>(negative ? 0u - v : v);
}

extern "C" int32_t ORVANE_STDCALL latoi(const char* text) {
    return latol(text);
}
