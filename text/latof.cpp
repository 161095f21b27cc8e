// Text to double with the library's own fixed arithmetic.
#include "text/latof_read.h"
#include "text/ltext.h"

extern "C" double ORVANE_STDCALL latof(const char* text, int32_t forcePoint) {
    DecimalParts n;
    ReadLatofNumber(text, forcePoint, n);
    return n.Value();
}
