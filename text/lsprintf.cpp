// Formatted output with the caller's variable arguments, handed to the engine as a list.
#include "text/format_engine.h"
#include "text/ltext.h"

extern "C" int32_t ORVANE_CDECL lsprintf(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int32_t result = format_engine::FormatEngine(buffer, format, arguments);
    va_end(arguments);
    return result;
}
