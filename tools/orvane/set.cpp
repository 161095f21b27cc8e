// orvane set: changes one value of a device-information file.
#include <string>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "device_info/device_info.h"

namespace tool {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

// What reading the key back should give once value is stored: blanks trimmed at both ends, one
// pair of enclosing quotes removed, at most 255 characters.
std::string readBackOf(const std::string& value) {
    size_t begin = 0, end = value.size();
    while (begin < end && isBlank(value[begin]))
        ++begin;
    while (end > begin && isBlank(value[end - 1]))
        --end;
    std::string text = value.substr(begin, end - begin);
    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
        text = text.substr(1, text.size() - 2);
    return text.substr(0, 255);
}

int run(const std::vector<std::string>& words) {
    const Arguments args = parseArguments(words, {});
    if (args.help) {
        printHelp(kSetCommand);
        return kExitOk;
    }
    if (args.positional.size() != 4)
        throw UsageError("expected PATH SECTION KEY VALUE (see orvane set --help)");
    const std::string& path = args.positional[0];
    const std::string& section = args.positional[1];
    const std::string& key = args.positional[2];
    const std::string& value = args.positional[3];
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of("\r\n") != std::string::npos)
            throw UsageError("sections, keys and values cannot hold line breaks");
    if (key.find('=') != std::string::npos)
        throw UsageError("a key cannot hold '='");
    requireFile(path);
    OrvaneSetValue(path.c_str(), section.c_str(), key.c_str(), value.c_str());

    // The library reports no failed write, so look at what the file holds now.
    char stored[256];
    static const char kAbsent[] = "\x01(absent)\x01";
    OrvaneValue(path.c_str(), section.c_str(), key.c_str(), kAbsent, stored);
    if (readBackOf(value) != stored)
        throw Failure("the value was not written (is the file writable?): " + path);
    return kExitOk;
}

} // namespace

const Command kSetCommand = {
    "set",
    "set PATH SECTION KEY VALUE",
    "Stores VALUE as the value of KEY in SECTION of a device-information file.",
    "\nThe file must exist; the key and the section are added when missing. Reading the\n"
    "key back afterwards confirms the write; exit status 1 when it did not take effect.\n",
    run,
};

} // namespace tool
