// orvane show: everything the fixed queries say about one device.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "device_info/device_info.h"
#include "tools/orvane/lookup.h"

namespace tool {
namespace {

// A file may claim any number of ranges; beyond this many the table says how many it left out.
constexpr int32_t kRangesShown = 1000;

struct Device {
    std::string path;
    std::string name;
    int32_t type = 0;
    int32_t ranges = 0;
    float maxCurrent = 0;
    float maxVoltage = 0;
    std::vector<float> maxFrequency; // of ranges 0, 1, ...
    bool withMessage = false;
    std::string messageName;
    std::string message;
};

Device query(const std::string& path, const std::string* messageName) {
    Device d;
    d.path = path;
    char name[128];
    OrvaneDeviceName(path.c_str(), name);
    d.name = name;
    OrvaneType(path.c_str(), &d.type);
    OrvaneNumberIRanges(path.c_str(), &d.ranges);
    OrvaneMaxCurrent(path.c_str(), &d.maxCurrent);
    OrvaneMaxVoltage(path.c_str(), &d.maxVoltage);
    for (int32_t r = 0; r < d.ranges && r < kRangesShown; ++r) {
        float f = 0;
        OrvaneMaxFreq(path.c_str(), r, &f);
        d.maxFrequency.push_back(f);
    }
    if (messageName) {
        // The library joins at most ORVANE_MESSAGE_MAX_LINES lines of at most 256 bytes each.
        std::vector<char> text(static_cast<size_t>(ORVANE_MESSAGE_MAX_LINES) * 256 + 1);
        OrvaneMessage(path.c_str(), messageName->c_str(), text.data());
        d.withMessage = true;
        d.messageName = *messageName;
        d.message = text.data();
    }
    return d;
}

void printTable(const Device& d) {
    std::printf("Path:         %s\n", d.path.c_str());
    std::printf("Name:         %s\n", d.name.c_str());
    std::printf("Type:         %d\n", static_cast<int>(d.type));
    std::printf("Max current:  %s\n", floatText(d.maxCurrent).c_str());
    std::printf("Max voltage:  %s\n", floatText(d.maxVoltage).c_str());
    std::printf("Ranges:       %d\n", static_cast<int>(d.ranges));
    if (!d.maxFrequency.empty()) {
        std::vector<std::string> freq;
        size_t width = 13; // "Max frequency"
        for (float f : d.maxFrequency) {
            freq.push_back(floatText(f));
            if (freq.back().size() > width)
                width = freq.back().size();
        }
        std::printf("\nRange  %*s\n", static_cast<int>(width), "Max frequency");
        for (size_t r = 0; r < freq.size(); ++r)
            std::printf("%5zu  %*s\n", r, static_cast<int>(width), freq[r].c_str());
        if (d.ranges > kRangesShown)
            std::printf("(%d more ranges not shown)\n", static_cast<int>(d.ranges - kRangesShown));
    }
    if (d.withMessage) {
        std::printf("\nMessage %s:\n", d.messageName.c_str());
        size_t start = 0;
        if (!d.message.empty()) {
            for (;;) {
                const size_t end = d.message.find('\n', start);
                std::printf("  %s\n", d.message.substr(start, end - start).c_str());
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
    }
}

void printJson(const Device& d) {
    std::string out = "{\n";
    out += "  \"path\": " + jsonString(d.path) + ",\n";
    out += "  \"name\": " + jsonString(d.name) + ",\n";
    out += "  \"type\": " + std::to_string(d.type) + ",\n";
    out += "  \"maxCurrent\": " + floatText(d.maxCurrent) + ",\n";
    out += "  \"maxVoltage\": " + floatText(d.maxVoltage) + ",\n";
    out += "  \"numberOfRanges\": " + std::to_string(d.ranges) + ",\n";
    out += "  \"rangeMaxFrequency\": [";
    for (size_t r = 0; r < d.maxFrequency.size(); ++r)
        out += (r ? ", " : "") + floatText(d.maxFrequency[r]);
    out += "]";
    if (d.ranges > kRangesShown)
        out += ",\n  \"rangesNotShown\": " + std::to_string(d.ranges - kRangesShown);
    if (d.withMessage) {
        out += ",\n  \"message\": {\"name\": " + jsonString(d.messageName) +
               ", \"text\": " + jsonString(d.message) + "}";
    }
    out += "\n}\n";
    std::fputs(out.c_str(), stdout);
}

int run(const std::vector<std::string>& words) {
    const Arguments args = parseArguments(words, {{"--message"}, {"--json"}});
    if (args.help) {
        printHelp(kShowCommand);
        return kExitOk;
    }
    if (args.positional.size() != 1)
        throw UsageError("expected one identifier or path (see orvane show --help)");
    const std::string* message = args.value("--message");
    if (message && message->size() > ORVANE_MESSAGE_NAME_MAX)
        throw UsageError("message names are at most " + std::to_string(ORVANE_MESSAGE_NAME_MAX) +
                         " characters");
    const Device d = query(resolveDevice(args.positional[0]), message);
    if (args.has("--json"))
        printJson(d);
    else
        printTable(d);
    return kExitOk;
}

} // namespace

const Command kShowCommand = {
    "show",
    "show ID|PATH [--json] [--message NAME]",
    "Shows a device's name, type, ranges, maximum current and voltage.",
    "\nID is a device identifier (the file is found as 'orvane find' finds it); anything\n"
    "else is the path of a device-information file (write ./12 for a file named 12).\n"
    "The table lists ranges 0 to NumIRanges-1 with the maximum frequency of each.\n\n"
    "  --json          one JSON object instead of the table (bytes above 0x7F are taken\n"
    "                  as Latin-1 characters; at most 1000 ranges, rangesNotShown counts\n"
    "                  the rest)\n"
    "  --message NAME  also the message NAME, its lines joined by line feeds\n",
    run,
};

} // namespace tool
