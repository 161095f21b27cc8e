// Formatted input with the destinations as variable arguments.
#include "text/ltext.h"

extern "C" int32_t ORVANE_CDECL lsscanf(const char* input, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = lvsscanf(input, format, arguments);
    va_end(arguments);
    return result;
}
