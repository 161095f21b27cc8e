// Formatted output with the caller's variable arguments, handed to lvsprintf as a list: one
// engine behind both.
#include "text/ltext.h"

extern "C" int32_t ORVANE_CDECL lsprintf(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = lvsprintf(buffer, format, arguments);
    va_end(arguments);
    return result;
}
