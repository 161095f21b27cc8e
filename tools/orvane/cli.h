// Argument handling and output helpers shared by the subcommands of the orvane tool.
#ifndef ORVANE_TOOL_CLI_H
#define ORVANE_TOOL_CLI_H

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tool {

// Exit statuses: 0 success, 1 a failure of the request itself, 2 a usage error.
enum { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Thrown for bad command lines; main prints the message and exits with kExitUsage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when a well-formed request cannot be answered; main exits with kExitFailure.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options a subcommand accepts: names with a value and names without one.
struct OptionSpec {
    std::set<std::string> withValue;
    std::set<std::string> flags;
};

// A subcommand's arguments after option parsing. Words beginning with "--" are options;
// everything else ("-5" and "-" included) is positional, and "--" ends the options.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    bool help = false;

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
    const std::string* value(const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
};

Arguments parseArguments(const std::vector<std::string>& words, const OptionSpec& options);

// A signed 32-bit decimal integer: optional '-', digits, nothing else. Throws UsageError
// naming what (e.g. "identifier") otherwise.
int32_t parseInt32(const std::string& text, const char* what);

// True when text has the form parseInt32 accepts (whatever its magnitude).
bool looksLikeInteger(const std::string& text);

// Throws Failure unless path names an existing regular file.
void requireFile(const std::string& path);

// The path as the file system sees it: on Linux the library's '\' separators become '/'.
std::string nativePath(const std::string& path);

// Shortest text that reads back as the same float.
std::string floatText(float value);

// A JSON string literal; bytes 0x80-0xFF are taken as Latin-1 characters.
std::string jsonString(const std::string& text);

// A C-style quoted literal, for showing texts with blanks or control characters exactly.
std::string quoted(const std::string& text);

} // namespace tool

#endif
