// orvane get: one value of a device-information file, as text or as a number.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "device_info/device_info.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/file_check.h"
#include "tools/orvane/json_text.h"
#include "tools/orvane/number_text.h"
#include "tools/orvane/stored_value.h"

namespace tool {
namespace {

struct Options {
    std::string path;
    std::string section;
    std::string key;
    std::string fallback;
    bool withDefault = false;
    bool number = false;
    bool json = false;
};

int Run(const Options& o) {
    RequireFile(o.path);
    const std::string reason = UnreadableTextReason(o.path);
    if (!reason.empty())
        Warn(Printable(NativePath(o.path)) + " is not a text file (" + reason + ")");
    const std::optional<std::string> stored = StoredValue(o.path, o.section, o.key);
    if (!stored && !o.withDefault)
        throw NotFound("no key " + Quoted(o.key) + " in the section " + Quoted(o.section) + " of " +
                       Printable(NativePath(o.path)) + " (--default gives a text)");
    Json out = {{"path", JsonText(NativePath(o.path))},
                {"section", JsonText(o.section)},
                {"key", JsonText(o.key)},
                {"isDefault", !stored}};
    if (o.number) {
        float value = 0;
        OrvaneNumericValue(o.path.c_str(), o.section.c_str(), o.key.c_str(), o.fallback.c_str(),
                           &value);
        out["value"] = FloatAsDouble(value);
        if (!o.json)
            std::printf("%s\n", FloatText(value).c_str());
    } else {
        char value[256];
        OrvaneValue(o.path.c_str(), o.section.c_str(), o.key.c_str(), o.fallback.c_str(), value);
        out["value"] = JsonText(value);
        if (!o.json)
            std::printf("%s\n", Printable(value).c_str());
    }
    if (o.json)
        PrintJson(out);
    return kExitOk;
}

} // namespace

Command AddGetCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewCommand(
        tool, "get", "Prints one value of a device-information file.",
        "The text is at most 255 characters, with control bytes shown as \\xHH. A key that\n"
        "the file does not hold is a failure (exit status 1) unless --default gives the text\n"
        "to use instead.\n\n"
        "--number reads the value (at most 15 characters) as a number, as the library's\n"
        "numeric queries do: 12,5 gives 12, abc gives 0.\n\n"
        "--json: an object with \"path\", \"section\", \"key\", \"value\" (a number with\n"
        "--number) and \"isDefault\"; texts are UTF-8, bytes that are not UTF-8 read as\n"
        "Windows-1252.");
    c->add_option("PATH", o->path, "The device-information file")->required();
    c->add_option("SECTION", o->section, "The section")->required();
    c->add_option("KEY", o->key, "The key")->required();
    c->add_option("--default", o->fallback, "The text to use when the key is absent")
        ->type_name("TEXT");
    c->add_flag("--number", o->number, "Read the value as a number");
    c->add_flag("--json", o->json, "One JSON object instead of the value");
    return {c, [o, c] {
                Options given = *o;
                given.withDefault = c->count("--default") > 0;
                return Run(given);
            }};
}

} // namespace tool
