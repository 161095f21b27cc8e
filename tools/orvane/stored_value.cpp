#include "tools/orvane/stored_value.h"

#include "device_info/device_info.h"

namespace tool {

std::optional<std::string> StoredValue(const std::string& path, const std::string& section,
                                       const std::string& key) {
    // Control bytes at both ends: the reader trims blanks and quotes from values, never these,
    // and a stored value of 255 characters or fewer cannot hold them in this order.
    static const char kAbsent[] = "\x01\x02(absent)\x02\x01";
    char value[256];
    OrvaneValue(path.c_str(), section.c_str(), key.c_str(), kAbsent, value);
    if (std::string(value) == kAbsent)
        return std::nullopt;
    return std::string(value);
}

} // namespace tool
