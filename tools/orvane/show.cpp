// orvane show: everything the fixed queries say about one device.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "device_info/device_info.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/file_check.h"
#include "tools/orvane/json_text.h"
#include "tools/orvane/number_text.h"
#include "tools/orvane/lookup.h"
#include "tools/orvane/message.h"

namespace tool {
namespace {

// A file may claim any number of ranges; beyond this many the table says how many it left out.
constexpr int32_t kRangesShown = 1000;

// The two with... flags are not bound to options. The callback sets them from the option counts,
// so that an empty text given on the command line still differs from an option left out.
struct Options {
    std::string device;
    std::string messageName;
    std::string fallback;
    bool json = false;
    bool withMessage = false;
    bool withDefault = false;
};

struct Device {
    std::string path;
    std::string name;
    int32_t identifier = -1; // as the lookup reads DeviceID, -1 when absent
    int32_t type = 0;
    int32_t ranges = 0;
    float maxCurrent = 0;
    float maxVoltage = 0;
    std::vector<float> maxFrequency; // of ranges 0, 1, ...
    std::string message;
};

Device Query(const std::string& path) {
    Device d;
    d.path = path;
    char name[128];
    OrvaneDeviceName(path.c_str(), name);
    d.name = name;
    IdentifierReader identifiers;
    if (!identifiers.Read(path, d.identifier))
        d.identifier = -1;
    OrvaneType(path.c_str(), &d.type);
    OrvaneNumberIRanges(path.c_str(), &d.ranges);
    OrvaneMaxCurrent(path.c_str(), &d.maxCurrent);
    OrvaneMaxVoltage(path.c_str(), &d.maxVoltage);
    for (int32_t r = 0; r < d.ranges && r < kRangesShown; ++r) {
        float f = 0;
        OrvaneMaxFreq(path.c_str(), r, &f);
        d.maxFrequency.push_back(f);
    }
    return d;
}

void PrintTable(const Device& d, const Options& o) {
    std::printf("Path:         %s\n", Printable(NativePath(d.path)).c_str());
    std::printf("Name:         %s\n", ShownText(d.name).c_str());
    std::printf("Identifier:   %d\n", static_cast<int>(d.identifier));
    std::printf("Type:         %d\n", static_cast<int>(d.type));
    std::printf("Max current:  %s\n", FloatText(d.maxCurrent).c_str());
    std::printf("Max voltage:  %s\n", FloatText(d.maxVoltage).c_str());
    std::printf("Ranges:       %d\n", static_cast<int>(d.ranges));
    if (!d.maxFrequency.empty()) {
        std::vector<std::string> freq;
        size_t width = 13; // "Max frequency"
        for (float f : d.maxFrequency) {
            freq.push_back(FloatText(f));
            if (freq.back().size() > width)
                width = freq.back().size();
        }
        std::printf("\nRange  %*s\n", static_cast<int>(width), "Max frequency");
        for (size_t r = 0; r < freq.size(); ++r)
            std::printf("%5zu  %*s\n", r, static_cast<int>(width), freq[r].c_str());
        if (d.ranges > kRangesShown)
            std::printf("(%d more ranges not shown)\n", static_cast<int>(d.ranges - kRangesShown));
    }
    if (o.withMessage) {
        std::printf("\nMessage %s:\n", Printable(o.messageName).c_str());
        size_t start = 0;
        if (!d.message.empty()) {
            for (;;) {
                const size_t end = d.message.find('\n', start);
                std::printf("  %s\n", ShownText(d.message.substr(start, end - start)).c_str());
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
    }
}

void PrintJsonObject(const Device& d, const Options& o) {
    Json frequencies = Json::array();
    for (float f : d.maxFrequency)
        frequencies.push_back(FloatAsDouble(f));
    Json out = {{"path", JsonText(NativePath(d.path))},
                {"libraryPath", JsonText(d.path)},
                {"name", JsonText(d.name)},
                {"identifier", d.identifier},
                {"type", d.type},
                {"maxCurrent", FloatAsDouble(d.maxCurrent)},
                {"maxVoltage", FloatAsDouble(d.maxVoltage)},
                {"numberOfRanges", d.ranges},
                {"rangeMaxFrequency", frequencies}};
    if (d.ranges > kRangesShown)
        out["rangesNotShown"] = d.ranges - kRangesShown;
    if (o.withMessage)
        out["message"] = {{"name", JsonText(o.messageName)}, {"text", JsonText(d.message)}};
    PrintJson(out);
}

int Run(const Options& o) {
    if (o.withMessage && o.messageName.size() > ORVANE_MESSAGE_NAME_MAX)
        throw UsageError("message names are at most " + std::to_string(ORVANE_MESSAGE_NAME_MAX) +
                         " characters");
    if (o.withDefault && !o.withMessage)
        throw UsageError("--default goes with --message");
    const std::string path = ResolveDevice(o.device);
    WarnUnlessDeviceFile(path);
    Device d = Query(path);
    if (o.withMessage) {
        if (!ReadMessage(path, o.messageName, d.message)) {
            if (!o.withDefault)
                throw NotFound("no message " + Quoted(o.messageName) + " in " +
                               Printable(NativePath(path)) + " (no key " +
                               Printable(o.messageName) + "StringCount in [DeviceStrings])");
            d.message = o.fallback;
        }
    }
    if (o.json)
        PrintJsonObject(d, o);
    else
        PrintTable(d, o);
    return kExitOk;
}

} // namespace

Command AddShowCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewCommand(
        tool, "show", "Shows a device's name, type, ranges, maximum current and voltage.",
        "ID is a device identifier (the file is found as 'orvane find' finds it); anything\n"
        "else is the path of a device-information file (write ./12 for a file named 12).\n"
        "The table lists ranges 0 to NumIRanges-1 with the maximum frequency of each (at\n"
        "most 1000; the rest are counted). Control bytes of the file's texts are shown as\n"
        "\\xHH. A file that is not text, or in which no key of [DeviceInfo] is found, gets a\n"
        "warning: what is shown are the defaults.\n\n"
        "--message NAME: also the message NAME, its lines joined by line feeds; exit status 1\n"
        "when the file has no such message (no NAMEStringCount), unless --default gives the\n"
        "text to show instead.\n\n"
        "--json: one object; texts are UTF-8, bytes that are not UTF-8 read as Windows-1252;\n"
        "\"rangesNotShown\" counts the ranges beyond 1000.");
    c->add_option("ID|PATH", o->device, "A device identifier or the path of a device file")
        ->required();
    c->add_flag("--json", o->json, "One JSON object instead of the table");
    c->add_option("--message", o->messageName, "Also the message NAME")->type_name("NAME");
    c->add_option("--default", o->fallback, "The message text when the file has none")
        ->type_name("TEXT");
    return {c, [o, c] {
                Options given = *o;
                given.withMessage = c->count("--message") > 0;
                given.withDefault = c->count("--default") > 0;
                return Run(given);
            }};
}

} // namespace tool
