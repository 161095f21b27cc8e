// Text to double with the library's own fixed arithmetic.
#include "text/ltext.h"
#include "text/number_reader.h"

extern "C" double ORVANE_STDCALL latof(const char* text, int32_t forcePoint) {
    constexpr NumberRules kRules{Blanks::SpaceTab, Signs::MinusThenPlus, false};
    NoLimit budget;
    DecimalParts n;
    ReadDecimal(reinterpret_cast<const unsigned char*>(text), kRules,
                forcePoint != 0 ? '.' : DecimalSeparator, budget, n);
    return n.Value();
}
