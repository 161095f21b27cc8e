// The module entry point: nothing to set up or tear down for any notification.
#if defined(_WIN32)
#include "platform/platform.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
#endif
