// The formatted-output engine behind an argument list of the caller's.
#include "format_engine.h"
#include "ltext.h"

extern "C" int32_t ORVANE_STDCALL lvsprintf(char* buffer, const char* format, va_list arguments) {
    return format_engine::FormatEngine(buffer, format, arguments);
}
