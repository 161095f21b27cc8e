// Bounded copy that always terminates, through the platform's bounded copy.
#include "text/ltext.h"
#include "platform/platform.h"

extern "C" char* ORVANE_CDECL lstrncpyt(char* dest, const char* src, int32_t n) {
    // A negative count leaves no room for even the terminator, so nothing is written.
    if (n < 0)
        return dest;
    // The platform copies at most capacity - 1 characters; n + 1 cannot overflow below.
    const int capacity = n == INT32_MAX ? INT32_MAX : n + 1;
    lstrcpynA(dest, src, capacity);
    return dest;
}
