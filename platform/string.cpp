// The platform's string functions: a null text has length 0, and the bounded copy always
// terminates within its capacity.
#include "platform.h"

int lstrlenA(LPCSTR text) {
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (*p != '\0')
        ++p;
    return static_cast<int>(p - text);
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
