/*
 * Checks through StoredValue that the message's count key exists, and only then has the library
 * join the lines in a temporary buffer, copied to the caller's string.
 */
#include "tools/orvane/message.h"

#include <vector>

#include "device_info/device_info.h"
#include "tools/orvane/stored_value.h"

namespace tool {

bool ReadMessage(const std::string& path, const std::string& name, std::string& text) {
    text.clear();
    if (!StoredValue(path, "DeviceStrings", name + "StringCount"))
        return false;
    std::vector<char> joined(ORVANE_MESSAGE_MAX_BYTES);
    OrvaneMessage(path.c_str(), name.c_str(), joined.data());
    text = joined.data();
    return true;
}

} // namespace tool
