// orvane set: changes one value of a device-information file.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#include <unistd.h>
#endif

#include "device_info/device_info.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/file_check.h"
#include "tools/orvane/stored_value.h"

namespace tool {
namespace {

struct Options {
    std::string path;
    std::string section;
    std::string key;
    std::string value;
};

// An empty file of the tool's own in the temporary folder, removed again at the end.
class ScratchFile {
public:
    ScratchFile() {
#ifdef _WIN32
        char folder[MAX_PATH + 1], name[MAX_PATH + 1];
        const DWORD n = GetTempPathA(sizeof folder, folder);
        if (n > 0 && n < sizeof folder && GetTempFileNameA(folder, "orv", 0, name) != 0)
            path_ = name;
#else
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "orvane-XXXXXX").string();
        const int fd = ec ? -1 : mkstemp(pattern.data());
        if (fd >= 0) {
            close(fd);
            path_ = pattern;
        }
#endif
        if (path_.empty())
            throw Failure("cannot make a scratch file in the temporary folder");
    }
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const {
        return path_;
    }

private:
    std::string path_;
};

// What reading the key gives after the same write into an empty file: the library's own
// trimming, quotes and length. Nothing when the library refuses the write.
std::optional<std::string> ReadingOfWrite(const Options& o) {
    const ScratchFile scratch;
    OrvaneSetValue(scratch.path().c_str(), o.section.c_str(), o.key.c_str(), o.value.c_str());
    return StoredValue(scratch.path(), o.section, o.key);
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

bool IsReadOnly(const std::string& path) {
    std::error_code ec;
    const auto permissions = std::filesystem::status(NativePath(path), ec).permissions();
    using std::filesystem::perms;
    if (!ec && (permissions & (perms::owner_write | perms::group_write | perms::others_write)) ==
                   perms::none)
        return true;
#ifndef _WIN32
    return access(NativePath(path).c_str(), W_OK) != 0;
#else
    return false;
#endif
}

// The rule of the library's writer that the texts break, or the empty text.
std::string BrokenTextRule(const Options& o) {
    if (HasLineBreak(o.section) || HasLineBreak(o.key) || HasLineBreak(o.value))
        return "sections, keys and values cannot hold line breaks, which would add lines to the "
               "file";
    if (o.key.find('=') != std::string::npos)
        return "a key cannot hold '=': its line would read as a key that ends at the '='";
    const size_t first = o.key.find_first_not_of(" \t\v\f\x1a");
    if (first != std::string::npos && o.key[first] == '[' &&
        (o.key + o.value).find(']') != std::string::npos)
        return "a key that begins with '[' cannot go on a line that holds ']': the line would "
               "read as a section header";
    return "";
}

// Why the library refused the write, for its message.
std::string RefusedRule(const Options& o) {
    const std::string rule = BrokenTextRule(o);
    if (!rule.empty())
        return rule;
    if (IsReadOnly(o.path))
        return "the file is read-only";
    return "the key does not read back as written";
}

void Run(const Options& o) {
    RequireFile(o.path);
    const std::string reason = NotTextReason(o.path);
    if (!reason.empty() && reason != "it is empty")
        throw Failure(Printable(NativePath(o.path)) + " is not a text file (" + reason +
                      "); it is left as it is");
#ifdef _WIN32
    // The system's writer takes any text and would add or misplace lines.
    const std::string rule = BrokenTextRule(o);
    if (!rule.empty())
        throw Failure("not written: " + rule +
                      " (the system's profile writer would write it as it is)");
#endif
    const OrvaneStatus status =
        OrvaneSetValue(o.path.c_str(), o.section.c_str(), o.key.c_str(), o.value.c_str());
    // A write that reports success is confirmed by reading the key back, against what the
    // library reads after the same write into a file of its own.
    std::optional<std::string> expected;
    if (status == ORVANE_OK)
        expected = ReadingOfWrite(o);
    if (status != ORVANE_OK || !expected || StoredValue(o.path, o.section, o.key) != expected)
        throw Failure("not written: " + RefusedRule(o) + " (status " + StatusText(status) + ")");
}

} // namespace

Command AddSetCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewCommand(
        tool, "set", "Stores VALUE as the value of KEY in SECTION of a device-information file.",
        "The file must exist and be text; the key and the section are added when missing.\n"
        "Reading the key back confirms the write. A refused write exits with status 1 and\n"
        "names the rule that refused it (a line break, '=' in the key, a key that would\n"
        "read as a section header, a read-only file) and the library's status.");
    c->add_option("PATH", o->path, "The device-information file")->required();
    c->add_option("SECTION", o->section, "The section")->required();
    c->add_option("KEY", o->key, "The key")->required();
    c->add_option("VALUE", o->value, "The new value")->required();
    return {c, [o] { Run(*o); }};
}

} // namespace tool
