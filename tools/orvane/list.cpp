// orvane list: the paths of the files in a folder whose names match a pattern.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "device_info/device_info.h"

namespace tool {
namespace {

// Longest folder, pattern or search text the library works with.
constexpr size_t kMaxPath = 260;
// Room for one entry: a folder of up to 260 characters and a found name of up to 259.
constexpr int32_t kStride = 528;
constexpr int32_t kFirstCapacity = 256;
constexpr int32_t kMaxCapacity = 1 << 20;

int run(const std::vector<std::string>& words) {
    const Arguments args = parseArguments(words, {});
    if (args.help) {
        printHelp(kListCommand);
        return kExitOk;
    }
    if (args.positional.size() > 2)
        throw UsageError("expected at most FOLDER and PATTERN (see orvane list --help)");
    std::string folder = args.positional.size() > 0 ? args.positional[0] : "";
    const std::string pattern = args.positional.size() > 1 ? args.positional[1] : "";
    // The library joins folder and names without a separator; supply the one a user leaves off.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '/';
    if (folder.size() > kMaxPath || pattern.size() > kMaxPath ||
        folder.size() + pattern.size() > kMaxPath)
        throw UsageError("the folder and the pattern together are limited to 260 characters");

    // The library fills at most the capacity it is given: ask again with more room until the
    // list is no longer full.
    for (int32_t capacity = kFirstCapacity;; capacity *= 2) {
        std::vector<char> block(static_cast<size_t>(capacity) * kStride, '\0');
        char* start = block.data();
        int32_t count = capacity;
        const OrvaneStatus status =
            ReadOrvaneDirectory(folder.c_str(), pattern.c_str(), &start, kStride, &count);
        if (status != ORVANE_OK) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status));
            throw Failure(std::string("the shared data folder is not available (status ") + code +
                          ")");
        }
        if (count < capacity || capacity >= kMaxCapacity) {
            for (int32_t k = 0; k < count; ++k)
                std::printf("%s\n", block.data() + static_cast<size_t>(k) * kStride);
            return kExitOk;
        }
    }
}

} // namespace

const Command kListCommand = {
    "list",
    "list [FOLDER] [PATTERN]",
    "Lists the files of a folder whose names match a pattern, as full paths.",
    "\nFOLDER defaults to the shared data folder, PATTERN to NRX7070 QX* (an empty\n"
    "argument also means the default). The pattern takes the wildcards * and ?, and the\n"
    "paths come in the order of the platform's file search. A FOLDER without a trailing\n"
    "separator gets one.\n",
    run,
};

} // namespace tool
