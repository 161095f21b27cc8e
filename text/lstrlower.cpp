// In-place lower-casing of 'A' to 'Z' only; no locale.
#include "text/ltext.h"

extern "C" char* ORVANE_CDECL lstrlower(char* text) {
    for (char* p = text; *p != '\0'; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p + 0x20);
    return text;
}
