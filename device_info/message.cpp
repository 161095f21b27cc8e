// Joining a named multi-line message of "DeviceStrings".
#include "device_info/compose.h"
#include "device_info/device_info.h"
#include "platform/platform.h"

OrvaneStatus OrvaneMessage(const char* path, const char* name, char* text) {
    constexpr int32_t kKeyCapacity = 128;
    constexpr int32_t kLineCapacity = 256;
    char key[kKeyCapacity];

    text[0] = '\0';
    // A name that leaves no room for "StringCount" in the key buffer names no message.
    const int32_t nameLength = ComposeAppend(key, 0, kKeyCapacity, name);
    if (nameLength < 0 || ComposeAppend(key, nameLength, kKeyCapacity, "StringCount") < 0)
        return ORVANE_OK;

    int32_t count = static_cast<int32_t>(GetPrivateProfileIntA("DeviceStrings", key, 0, path));
    if (count > ORVANE_MESSAGE_MAX_LINES)
        count = ORVANE_MESSAGE_MAX_LINES;

    // Each line is read straight into its place: line i starts at most i * 256 bytes in, so
    // the whole text stays within count * 256 bytes.
    char* out = text;
    for (int32_t i = 0; i < count; ++i) {
        // Line keys are shorter than the count key for indexes below 100000.
        ComposeAppendInt(key, ComposeAppend(key, nameLength, kKeyCapacity, "String"), kKeyCapacity,
                         i);
        if (i > 0)
            *out++ = '\n';
        GetPrivateProfileStringA("DeviceStrings", key, "", out, kLineCapacity, path);
        out += lstrlenA(out);
    }
    return ORVANE_OK;
}
