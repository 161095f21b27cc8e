// orvane get: one value of a device-information file, as text or as a number.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "device_info/device_info.h"

namespace tool {
namespace {

int run(const std::vector<std::string>& words) {
    const Arguments args = parseArguments(words, {{"--default"}, {"--number"}});
    if (args.help) {
        printHelp(kGetCommand);
        return kExitOk;
    }
    if (args.positional.size() != 3)
        throw UsageError("expected PATH SECTION KEY (see orvane get --help)");
    const std::string& path = args.positional[0];
    const std::string& section = args.positional[1];
    const std::string& key = args.positional[2];
    const std::string* given = args.value("--default");
    const std::string fallback = given ? *given : "";
    requireFile(path);
    if (args.has("--number")) {
        float value = 0;
        OrvaneNumericValue(path.c_str(), section.c_str(), key.c_str(), fallback.c_str(), &value);
        std::printf("%s\n", floatText(value).c_str());
    } else {
        char value[256];
        OrvaneValue(path.c_str(), section.c_str(), key.c_str(), fallback.c_str(), value);
        std::printf("%s\n", value);
    }
    return kExitOk;
}

} // namespace

const Command kGetCommand = {
    "get",
    "get PATH SECTION KEY [--default TEXT] [--number]",
    "Prints one value of a device-information file.",
    "\nThe text is at most 255 characters; an absent key gives the default text (empty\n"
    "unless --default is given).\n\n"
    "  --default TEXT  the text to use when the key is absent\n"
    "  --number        read the value (at most 15 characters) as a number, as the\n"
    "                  library's numeric queries do: 12,5 gives 12, abc gives 0\n",
    run,
};

} // namespace tool
