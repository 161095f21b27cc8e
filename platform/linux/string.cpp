// The platform's string functions: a null text has length 0, and the bounded copy always
// terminates within its capacity.
#include <string.h>

#include "platform/platform.h"

int lstrlenA(LPCSTR text) {
    if (text == nullptr)
        return 0;
    return static_cast<int>(strlen(text)); // the C library's, many bytes at a time
}

LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int capacity) {
    if (dest == nullptr || capacity <= 0)
        return dest;
    int i = 0;
    if (src != nullptr)
        for (; i < capacity - 1 && src[i] != '\0'; ++i)
            dest[i] = src[i];
    dest[i] = '\0';
    return dest;
}
