// The subcommands of the orvane tool. Each Add function adds one subcommand, with its options
// and help, to the tool's command line and returns the action that runs it once the whole
// line is parsed; the action returns the exit status (kExitOk, or kExitNone when it found
// nothing) or throws UsageError, Failure or NotFound for main to report.
#ifndef ORVANE_TOOL_COMMANDS_H
#define ORVANE_TOOL_COMMANDS_H

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace tool {

struct Command {
    CLI::App* app;
    std::function<int()> run;
};

// A subcommand with a one-line summary and the help text after its options. Words it does not
// know are kept for main, which explains them.
CLI::App* NewCommand(CLI::App& tool, const char* name, const char* summary, const char* help);

Command AddListCommand(CLI::App& tool);
Command AddFindCommand(CLI::App& tool);
Command AddShowCommand(CLI::App& tool);
Command AddGetCommand(CLI::App& tool);
Command AddSectionsCommand(CLI::App& tool);
Command AddKeysCommand(CLI::App& tool);
Command AddSetCommand(CLI::App& tool);
Command AddFormatCommand(CLI::App& tool);
Command AddScanCommand(CLI::App& tool);
Command AddCheckCommand(CLI::App& tool);

} // namespace tool

#endif
