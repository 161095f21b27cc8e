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
#include "tools/orvane/name_list.h"
#include "tools/orvane/number_text.h"
#include "tools/orvane/stored_value.h"

namespace tool {
namespace {

// The parser fills each field but withDefault, which the callback in AddGetCommand sets just
// before Run.
struct Options {
    std::string path;
    std::string section;
    std::string key;
    std::string fallback;
    // Kept apart from the fallback text, because --default with an empty text is a valid request
    // that an empty string alone could not show.
    bool withDefault = false;
    bool number = false;
    bool json = false;
};

// Longest text the library reads of a value, and of a number's text.
constexpr size_t kTextRead = 255;
constexpr size_t kNumberRead = 15;

// What is missing when the key is: the key in its section, or the section itself.
std::string Missing(const Options& o) {
    const std::string file = Printable(NativePath(o.path));
    const std::string noKey =
        "no key " + Quoted(o.key) + " in the section " + Quoted(o.section) + " of " + file;
    if (!KeyNames(o.path, o.section).names.empty())
        return noKey;
    const NameList sections = SectionNames(o.path);
    for (const std::string& name : sections.names)
        if (NamesSection(name, o.section))
            return noKey;
    return "no section " + Quoted(o.section) + " in " + file +
           (sections.cut ? " among the sections the library lists" : "");
}

int Run(Options o) {
    o.path = ExistingFile(o.path);
    WarnUnlessText(o.path);
    const std::optional<std::string> stored = StoredValue(o.path, o.section, o.key);
    if (!stored && !o.withDefault)
        throw NotFound(Missing(o) + " (--default gives a text)");
    const std::string text = stored ? *stored : o.fallback.substr(0, kTextRead);
    Json out = {{"path", JsonText(NativePath(o.path))},
                {"section", JsonText(o.section)},
                {"key", JsonText(o.key)},
                {"isDefault", !stored}};
    bool cut = false;
    if (o.number) {
        // The numeric queries read the first 15 characters only.
        cut = text.size() > kNumberRead;
        if (cut)
            Warn("the value has " + std::to_string(text.size()) +
                 " characters: the number is read from its first " + std::to_string(kNumberRead) +
                 ", " + Quoted(text.substr(0, kNumberRead)));
        float value = 0;
        OrvaneNumericValue(o.path.c_str(), o.section.c_str(), o.key.c_str(), o.fallback.c_str(),
                           &value);
        out["value"] = FloatAsDouble(value);
        if (!o.json)
            std::printf("%s\n", FloatText(value).c_str());
    } else {
        // A stored value that fills the read may go on in the file.
        cut = stored && text.size() == kTextRead;
        if (cut)
            Warn("the value fills the " + std::to_string(kTextRead) +
                 " characters the library reads: the file's value may go on and is cut there");
        out["value"] = JsonText(text);
        if (!o.json)
            std::printf("%s\n", ShownText(text).c_str());
    }
    out["cut"] = cut;
    if (o.json)
        PrintJson(out);
    return kExitOk;
}

} // namespace

Command AddGetCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewCommand(
        tool, "get", "Prints one value of a device-information file.",
        "The text is at most 255 characters, with control bytes shown as \\xHH; a value that\n"
        "fills them may go on in the file, which a warning says. A key that the file does not\n"
        "hold is nothing found (exit status 1, naming the missing key or section) unless\n"
        "--default gives the text to use instead.\n\n"
        "--number reads the value as a number, as the library's numeric queries do: from its\n"
        "first 15 characters (a warning says when there are more), 12,5 gives 12, abc 0.\n\n"
        "--json: an object with \"path\", \"section\", \"key\", \"isDefault\", \"value\" (a\n"
        "number with --number) and \"cut\" (the warning's case); texts are UTF-8, bytes that\n"
        "are not UTF-8 read as Windows-1252.");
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
