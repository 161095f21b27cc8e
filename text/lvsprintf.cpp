// The formatted-output engine behind an argument list of the caller's; lsprintf comes here too.
#include "text/format_engine.h"
#include "text/ltext.h"

extern "C" int32_t ORVANE_STDCALL lvsprintf(char* buffer, const char* format, va_list arguments) {
    return format_engine::FormatEngine(buffer, format, arguments);
}
