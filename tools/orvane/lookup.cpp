#include "lookup.h"

#include "cli.h"

namespace tool {

std::string pathOfDevice(int32_t identifier) {
    (void)identifier;
    throw Failure("finding a device by identifier is not available in this build");
}

std::string resolveDevice(const std::string& idOrPath) {
    if (looksLikeInteger(idOrPath))
        return pathOfDevice(parseInt32(idOrPath, "identifier"));
    requireFile(idOrPath);
    return idOrPath;
}

} // namespace tool
