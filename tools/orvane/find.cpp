// orvane find: the file of the device with an identifier.
#include <cstdio>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/lookup.h"

namespace tool {
namespace {

int run(const std::vector<std::string>& words) {
    const Arguments args = parseArguments(words, {});
    if (args.help) {
        printHelp(kFindCommand);
        return kExitOk;
    }
    if (args.positional.size() != 1)
        throw UsageError("expected one identifier (see orvane find --help)");
    const int32_t id = parseInt32(args.positional[0], "identifier");
    std::printf("%s\n", pathOfDevice(id).c_str());
    return kExitOk;
}

} // namespace

const Command kFindCommand = {
    "find",
    "find ID",
    "Prints the path of the device-information file with the identifier ID.",
    "\nSearches the shared data folder for files named NRX7070 QX*, in the order of the\n"
    "platform's file search, and prints the first whose DeviceID is ID (a file without\n"
    "one counts as -1). Exit status 1 when no file has the identifier.\n",
    run,
};

} // namespace tool
