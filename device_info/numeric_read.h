// The numeric read shared by the number queries.
#ifndef ORVANE_NUMERIC_READ_H
#define ORVANE_NUMERIC_READ_H

#include "text/ltext.h"
#include "platform/platform.h"

// At most 15 characters of the value are converted ('.' as the point) and narrowed to float.
inline float ReadNumber(const char* path, const char* section, const char* key,
                        const char* defaultText) {
    char text[16];
    ReadProfileString(section, key, defaultText, text, sizeof text, path);
    return static_cast<float>(latof(text, 1));
}

#endif
