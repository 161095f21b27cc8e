#include "tools/orvane/lookup.h"

#include "device_info/device_info.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/data_folder.h"
#include "tools/orvane/stored_value.h"

namespace tool {
namespace {

const char kDefaultPattern[] = "NRX7070 QX*";

// The identifier of a file as far as the tool can tell it without the platform's integer
// reader: -1 for an absent or empty "DeviceID", its value when the library's text is a plain
// decimal number; false for any other form, which the tool then does not compare.
bool PlainIdentifier(const std::string& path, int32_t& identifier) {
    const std::string value = StoredValue(path, "DeviceInfo", "DeviceID").value_or("");
    if (value.empty()) {
        identifier = -1;
        return true;
    }
    if (!LooksLikeInteger(value) || value.size() > 11)
        return false;
    try {
        identifier = ParseInt32(value, "identifier");
    } catch (const UsageError&) {
        return false;
    }
    return true;
}

} // namespace

FoundDevice FindDevice(int32_t identifier) {
    const SharedFolder folder = SharedDataFolder();
    if (!IsFolder(folder.path))
        throw Failure("no device with the identifier " + std::to_string(identifier) +
                      ": the shared data folder " + Printable(folder.path) +
                      " does not exist (application-data folder from " + folder.origin + ")");
    std::vector<std::string> listed = ListFolder("", "");
    if (listed.size() > ORVANE_LOOKUP_ENTRIES)
        listed.resize(ORVANE_LOOKUP_ENTRIES);

    char path[ORVANE_PATH_CAPACITY] = "";
    const OrvaneStatus status = OrvanePath(identifier, path);
    if (status == ORVANE_NOT_FOUND) {
        if (listed.empty())
            throw NotFound("no device with the identifier " + std::to_string(identifier) +
                           ": no file in " + Printable(folder.path) + " matches " +
                           kDefaultPattern);
        throw NotFound("no device with the identifier " + std::to_string(identifier) +
                       " among the " + std::to_string(listed.size()) + " files " + kDefaultPattern +
                       " in " + Printable(folder.path));
    }
    if (status != ORVANE_OK)
        throw Failure("the shared data folder is not available (status " + StatusText(status) +
                      ")");

    FoundDevice found{path, {}};
    for (const std::string& other : listed) {
        int32_t otherId = 0;
        if (other != found.path && PlainIdentifier(other, otherId) && otherId == identifier)
            found.others.push_back(other);
    }
    for (const std::string& other : found.others)
        Warn(Printable(NativePath(other)) + " has the identifier " + std::to_string(identifier) +
             " too; the first listed, " + Printable(NativePath(found.path)) + ", is taken");
    return found;
}

std::string ResolveDevice(const std::string& idOrPath) {
    if (LooksLikeInteger(idOrPath))
        return FindDevice(ParseInt32(idOrPath, "identifier")).path;
    RequireFile(idOrPath);
    return idOrPath;
}

} // namespace tool
