/*
 * Prints a command's usage line, summary and help text on standard output.
 */
#include <cstdio>

#include "tools/orvane/commands.h"

namespace tool {

void printHelp(const Command& command) {
    std::printf("usage: orvane %s\n\n%s\n%s", command.usage, command.summary, command.help);
}

} // namespace tool
