// The subcommands of the orvane tool. Each takes the words after its name and returns the exit
// status; it throws UsageError or Failure for main to report.
#ifndef ORVANE_TOOL_COMMANDS_H
#define ORVANE_TOOL_COMMANDS_H

#include <string>
#include <vector>

namespace tool {

struct Command {
    const char* name;
    const char* usage;   // the synopsis line after "orvane "
    const char* summary; // one line for the overview
    const char* help;    // the rest of the --help text
    int (*run)(const std::vector<std::string>& words);
};

extern const Command kListCommand;
extern const Command kFindCommand;
extern const Command kShowCommand;
extern const Command kGetCommand;
extern const Command kSetCommand;
extern const Command kFormatCommand;
extern const Command kScanCommand;

// Prints the --help text of a command on standard output.
void printHelp(const Command& command);

} // namespace tool

#endif
