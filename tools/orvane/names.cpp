// orvane sections and orvane keys: the names of a device-information file, as the library
// lists them.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/file_check.h"
#include "tools/orvane/json_text.h"
#include "tools/orvane/name_list.h"

namespace tool {
namespace {

struct Options {
    std::string path;
    std::string section;
    bool json = false;
};

// Prints the names, one a line or as JSON under "what" beside the fields given; exit status 1
// when there are none.
int PrintNames(const NameList& list, const char* what, Json out, bool json) {
    if (list.cut)
        Warn("the library lists at most 256 bytes of names: more may follow " +
             Quoted(list.names.empty() ? "" : list.names.back()) + ", which may itself be cut");
    if (json) {
        Json names = Json::array();
        for (const std::string& name : list.names)
            names.push_back(JsonText(name));
        out[what] = names;
        out["cut"] = list.cut;
        PrintJson(out);
    } else {
        for (const std::string& name : list.names)
            std::printf("%s\n", ShownText(name).c_str());
    }
    return list.names.empty() ? kExitNone : kExitOk;
}

int RunSections(Options o) {
    o.path = ExistingFile(o.path);
    WarnUnlessText(o.path);
    const NameList list = SectionNames(o.path);
    if (list.names.empty())
        Note(Printable(NativePath(o.path)) + " has no section");
    return PrintNames(list, "sections", {{"path", JsonText(NativePath(o.path))}}, o.json);
}

int RunKeys(Options o) {
    o.path = ExistingFile(o.path);
    WarnUnlessText(o.path);
    const NameList list = KeyNames(o.path, o.section);
    if (list.names.empty())
        Note(Printable(NativePath(o.path)) + " has no key in a section " + Quoted(o.section));
    return PrintNames(list, "keys",
                      {{"path", JsonText(NativePath(o.path))}, {"section", JsonText(o.section)}},
                      o.json);
}

const char kListing[] =
    "Names come in file order, duplicates included, as the platform lists them: an empty\n"
    "header, a line without '=' and a key that begins with ';' are not listed. The library\n"
    "gives at most 256 bytes of names; a longer list is cut, with a warning. Control bytes\n"
    "are shown as \\xHH. Exit status 1 when there is no name.\n\n";

// A subcommand that lists names: its help is the listing's, then jsonHelp; PATH and --json
// are read into o.
CLI::App* NewNamesCommand(CLI::App& tool, const char* name, const char* summary,
                          const char* jsonHelp, Options& o) {
    CLI::App* c = NewCommand(tool, name, summary, (std::string(kListing) + jsonHelp).c_str());
    c->add_option("PATH", o.path, "The device-information file")->required();
    c->add_flag("--json", o.json, "One JSON object instead of lines");
    return c;
}

} // namespace

Command AddSectionsCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewNamesCommand(
        tool, "sections", "Lists the section names of a device-information file.",
        "--json: an object with \"path\", \"sections\" (an array of texts) and \"cut\"; texts\n"
        "are UTF-8, bytes that are not UTF-8 read as Windows-1252.",
        *o);
    return {c, [o] { return RunSections(*o); }};
}

Command AddKeysCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewNamesCommand(
        tool, "keys", "Lists the key names of one section of a device-information file.",
        "--json: an object with \"path\", \"section\", \"keys\" (an array of texts) and\n"
        "\"cut\"; texts are UTF-8, bytes that are not UTF-8 read as Windows-1252.",
        *o);
    c->add_option("SECTION", o->section, "The section")->required();
    return {c, [o] { return RunKeys(*o); }};
}

} // namespace tool
