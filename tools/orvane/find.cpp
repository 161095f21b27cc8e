// orvane find: the file of the device with an identifier.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/json_text.h"
#include "tools/orvane/lookup.h"

namespace tool {
namespace {

// The identifier stays text here so that Run converts it with ParseInt32, whose errors then name
// it as the identifier.
struct Options {
    std::string identifier;
    bool json = false;
};

int Run(const Options& o) {
    const int32_t id = ParseInt32(o.identifier, "identifier");
    const FoundDevice found = FindDevice(id);
    if (o.json) {
        Json others = Json::array();
        for (const std::string& p : found.others)
            others.push_back(JsonText(NativePath(p)));
        PrintJson({{"identifier", id},
                   {"path", JsonText(NativePath(found.path))},
                   {"libraryPath", JsonText(found.path)},
                   {"othersWithIdentifier", others}});
        return kExitOk;
    }
    std::printf("%s\n", Printable(NativePath(found.path)).c_str());
    return kExitOk;
}

} // namespace

Command AddFindCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewCommand(
        tool, "find", "Prints the path of the device-information file with the identifier ID.",
        "Searches the shared data folder for files named NRX7070 QX*, in the order of the\n"
        "platform's file search, and prints the first whose DeviceID is ID (a file without\n"
        "one counts as -1). Other files with the same identifier get a warning that names\n"
        "them. Exit status 1 when no file has the identifier, with the folder searched.\n\n"
        "--json: an object with \"identifier\", \"path\", \"libraryPath\" and\n"
        "\"othersWithIdentifier\" (see orvane list --help for the encoding).");
    c->add_option("ID", o->identifier, "The device identifier, a 32-bit integer")->required();
    c->add_flag("--json", o->json, "One JSON object instead of the path");
    return {c, [o] { return Run(*o); }};
}

} // namespace tool
