// Joining a named multi-line message of "DeviceStrings".
#include "device_info/compose.h"
#include "device_info/device_info.h"
#include "platform/platform.h"

OrvaneStatus OrvaneMessage(const char* path, const char* name, char* text) {
    constexpr int32_t kKeyCapacity = 128;
    char key[kKeyCapacity];

    text[0] = '\0';
    // A name that leaves no room for "StringCount" in the key buffer names no message.
    const int32_t nameLength = ComposeAppend(key, 0, kKeyCapacity, name);
    if (nameLength < 0 || ComposeAppend(key, nameLength, kKeyCapacity, "StringCount") < 0)
        return ORVANE_OK;

    int32_t count = static_cast<int32_t>(ReadProfileInt("DeviceStrings", key, 0, path));
    if (count > ORVANE_MESSAGE_MAX_LINES)
        count = ORVANE_MESSAGE_MAX_LINES;
    if (count < 1)
        return ORVANE_OK;

    // The lines' keys are the name, "String" and the line index: "String" fits where
    // "StringCount" did, and the platform reads all lines together, within count * 256 bytes.
    ComposeAppend(key, nameLength, kKeyCapacity, "String");
    ReadProfileLines("DeviceStrings", key, count, text, path);
    return ORVANE_OK;
}
