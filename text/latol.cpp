// Text to signed 32-bit integer, wrapping around on overflow.
#include "text/ltext.h"
#include "text/number_reader.h"

extern "C" int32_t ORVANE_STDCALL latol(const char* text) {
    constexpr NumberRules kRules{Blanks::kSpaceTab, Signs::kMinus, false};
    uint32_t value;
    bool digits;
    ReadInteger(reinterpret_cast<const unsigned char*>(text), kRules, 10, NoLimit{}, value, digits);
    return static_cast<int32_t>(value);
}

extern "C" int32_t ORVANE_STDCALL latoi(const char* text) {
    return latol(text);
}
