#include "tools/orvane/lookup.h"

#include "device_info/device_info.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/data_folder.h"
#include "tools/orvane/stored_value.h"

namespace tool {
namespace {

// Used in messages only; the listing below asks for its default with an empty pattern.
const char kDefaultPattern[] = "NRX7070 QX*";

} // namespace

bool IdentifierReader::Read(const std::string& path, int32_t& identifier) {
    const std::string value = StoredValue(path, "DeviceInfo", "DeviceID").value_or("");
    if (value.empty()) {
        identifier = -1;
        return true;
    }
    if (!plainOnly_) {
        try {
            identifier = integers_.Read(value, -1);
            return true;
        } catch (const Failure& e) {
            Warn(std::string(e.what()) + "; identifiers are read from their plain form only");
            plainOnly_ = true;
        }
    }
    if (!LooksLikeInteger(value))
        return false;
    try {
        identifier = ParseInt32(value, "identifier");
    } catch (const UsageError&) {
        return false;
    }
    return true;
}

FoundDevice FindDevice(int32_t identifier) {
    const SharedFolder folder = SharedDataFolder();
    const std::string trouble = SharedFolderTrouble(folder);
    if (!trouble.empty())
        throw Failure("no device with the identifier " + std::to_string(identifier) + ": " +
                      trouble);
    std::vector<std::string> listed = ListFolder("", "");
    const size_t total = listed.size();
    // The files beyond the lookup's scratch list, which OrvanePath never reads.
    std::vector<std::string> beyond;
    if (total > ORVANE_LOOKUP_ENTRIES) {
        beyond.assign(listed.begin() + ORVANE_LOOKUP_ENTRIES, listed.end());
        listed.resize(ORVANE_LOOKUP_ENTRIES);
    }

    IdentifierReader identifiers;
    char path[ORVANE_PATH_CAPACITY] = "";
    const OrvaneStatus status = OrvanePath(identifier, path);
    if (status == ORVANE_NOT_FOUND) {
        const std::string none = "no device with the identifier " + std::to_string(identifier);
        if (listed.empty())
            throw NotFound(none + ": no file in " + Printable(folder.path) + " matches " +
                           kDefaultPattern);
        if (beyond.empty())
            throw NotFound(none + " among the " + std::to_string(total) + " files " +
                           kDefaultPattern + " in " + Printable(folder.path));
        const std::string first = std::to_string(ORVANE_LOOKUP_ENTRIES);
        std::string message = none + " among the first " + first + " of the " +
                              std::to_string(total) + " files " + kDefaultPattern + " in " +
                              Printable(folder.path) + ": the lookup examines only the first " +
                              first + ", in the platform's order";
        for (const std::string& other : beyond) {
            int32_t otherId = 0;
            if (identifiers.Read(other, otherId) && otherId == identifier) {
                message += "; " + Printable(NativePath(other)) + ", beyond them, has it";
                break;
            }
        }
        throw NotFound(message);
    }
    if (status != ORVANE_OK)
        throw Failure("the shared data folder is not available (status " + StatusText(status) +
                      ")");

    FoundDevice found{path, {}};
    listed.insert(listed.end(), beyond.begin(), beyond.end());
    for (const std::string& other : listed) {
        int32_t otherId = 0;
        if (other != found.path && identifiers.Read(other, otherId) && otherId == identifier)
            found.others.push_back(other);
    }
    // One warning however many files share the identifier.
    if (!found.others.empty()) {
        std::string names;
        for (const std::string& other : found.others)
            names += (names.empty() ? "" : ", ") + Printable(NativePath(other));
        const std::string id = std::to_string(identifier);
        Warn((found.others.size() == 1
                  ? names + " has the identifier " + id
                  : std::to_string(found.others.size()) + " other files have the identifier " + id +
                        " (" + names + ")") +
             " too; the first listed, " + Printable(NativePath(found.path)) + ", is taken");
    }
    return found;
}

std::string ResolveDevice(const std::string& idOrPath) {
    if (LooksLikeInteger(idOrPath))
        return FindDevice(ParseInt32(idOrPath, "identifier")).path;
    return ExistingFile(idOrPath);
}

} // namespace tool
