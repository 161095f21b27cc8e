/*
 * Registers a subcommand on the CLI11 parser, which keeps ownership of the returned pointer.
 */
#include "tools/orvane/commands.h"

namespace tool {

CLI::App* NewCommand(CLI::App& tool, const char* name, const char* summary, const char* help) {
    CLI::App* command = tool.add_subcommand(name, summary);
    command->footer(help);
    command->allow_extras();
    return command;
}

} // namespace tool
