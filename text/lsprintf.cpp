// Formatted output with the caller's variable arguments: the engine does all the work.
#include "ltext.h"

extern "C" int32_t ORVANE_CDECL lsprintf(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int32_t result = lvsprintf(buffer, format, arguments);
    va_end(arguments);
    return result;
}
