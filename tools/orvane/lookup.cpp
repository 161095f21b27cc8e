#include "tools/orvane/lookup.h"

#include <cstdio>

#include "tools/orvane/cli.h"
#include "device_info/device_info.h"

namespace tool {

std::string pathOfDevice(int32_t identifier) {
    char path[261] = "";
    const OrvaneStatus status = OrvanePath(identifier, path);
    if (status == ORVANE_NOT_FOUND)
        throw Failure("no device with the identifier " + std::to_string(identifier));
    if (status != ORVANE_OK) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status));
        throw Failure(std::string("the shared data folder is not available (status ") + code + ")");
    }
    return path;
}

std::string resolveDevice(const std::string& idOrPath) {
    if (looksLikeInteger(idOrPath))
        return pathOfDevice(parseInt32(idOrPath, "identifier"));
    requireFile(idOrPath);
    return idOrPath;
}

} // namespace tool
