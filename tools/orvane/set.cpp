// orvane set: changes one value of a device-information file.
#include <memory>
#include <string>

#include "device_info/device_info.h"
#include "platform/ini/write_rule.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/file_check.h"

namespace tool {
namespace {

struct Options {
    std::string path;
    std::string section;
    std::string key;
    std::string value;
};

// The rule of the library's writer that the texts break, or the empty text.
std::string BrokenTextRule(const Options& o) {
    switch (profile::BrokenWriteRule(o.path.c_str(), o.section.c_str(), o.key.c_str(),
                                     o.value.c_str())) {
    case profile::WriteRule::kLineBreak:
        return "sections, keys and values cannot hold line breaks, which would add lines to the "
               "file";
    case profile::WriteRule::kEqualsInKey:
        return "a key cannot hold '=': its line would read as a key that ends at the '='";
    case profile::WriteRule::kKeyReadsAsHeader:
        return "a key that begins with '[' cannot go on a line that holds ']': the line would "
               "read as a section header";
    case profile::WriteRule::kNoPath: // the command requires a path and a section
    case profile::WriteRule::kNoSection:
    case profile::WriteRule::kKept:
        break;
    }
    return "";
}

// Why the library refused the write with this status, for its message.
std::string RefusedRule(const Options& o, OrvaneStatus status) {
    switch (status) {
    case ORVANE_INVALID_ARGUMENT: {
        const std::string rule = BrokenTextRule(o);
        return rule.empty() ? "the library refused the texts" : rule;
    }
    case ORVANE_PATH_NOT_FOUND:
        return "the folder of the file does not exist";
    case ORVANE_ACCESS_DENIED:
        return "the file is read-only, or may not be written by this user";
    case ORVANE_FILE_IN_USE:
        return "the file is in use: another writer held it too long";
    case ORVANE_PATH_TOO_LONG:
        return "the path, or the temporary file beside it, is too long";
    case ORVANE_DISK_FULL:
        return "the disk is full";
    case ORVANE_FILE_TOO_LARGE:
        return "the file is larger than a device file can be (" +
               std::to_string(ORVANE_DEVICE_FILE_MAX_BYTES) + " bytes)";
    default:
        return "the write failed";
    }
}

int Run(Options o) {
    o.path = ExistingFile(o.path);
    const std::string notText = NotTextSentence(o.path);
    if (!notText.empty())
        throw Failure(notText + "; it is left as it is");
    const OrvaneStatus status =
        OrvaneSetValue(o.path.c_str(), o.section.c_str(), o.key.c_str(), o.value.c_str());
    if (status != ORVANE_OK)
        throw Failure("not written: " + RefusedRule(o, status) + " (status " + StatusText(status) +
                      ")");
    return kExitOk;
}

} // namespace

Command AddSetCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewCommand(
        tool, "set", "Stores VALUE as the value of KEY in SECTION of a device-information file.",
        "The file must exist and be text; the key and the section are added when missing,\n"
        "and every other byte of the file stays as it is. A refused write exits with status\n"
        "2 and names the rule that refused it (a line break, '=' in the key, a key that\n"
        "would read as a section header, a read-only file, ...) and the library's status.");
    c->add_option("PATH", o->path, "The device-information file")->required();
    c->add_option("SECTION", o->section, "The section")->required();
    c->add_option("KEY", o->key, "The key")->required();
    c->add_option("VALUE", o->value, "The new value")->required();
    return {c, [o] { return Run(*o); }};
}

} // namespace tool
