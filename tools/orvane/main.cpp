// orvane: looks into device-information files, finds the file of a device, changes a value and
// tries format directives, all through the library's exported functions.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/host.h"

// The library composes the shared data folder as the application-data folder, this text and
// "Orvane\", so the text begins and ends with a separator.
extern "C" {
__attribute__((visibility("default"))) char GszDefProfileDir[] = "\\Mireth\\";
}

namespace {

const tool::Command* const kCommands[] = {
    &tool::kListCommand, &tool::kFindCommand,   &tool::kShowCommand, &tool::kGetCommand,
    &tool::kSetCommand,  &tool::kFormatCommand, &tool::kScanCommand,
};

void printOverview(std::FILE* out) {
    std::fprintf(out, "usage: orvane [--data-root DIR] COMMAND [ARGS...]\n\n"
                      "Commands:\n");
    for (const tool::Command* c : kCommands)
        std::fprintf(out, "  %-8s %s\n", c->name, c->summary);
    std::fprintf(out,
                 "\nOptions:\n"
                 "  --data-root DIR  the machine-wide application-data folder (default: the\n"
                 "                   PROGRAMDATA environment variable, else /var/lib); the\n"
                 "                   device files lie in DIR%sOrvane\\\n"
                 "  --help           this text; 'orvane COMMAND --help' explains a command\n"
                 "\nAn argument that begins with -- goes after a lone --.\n"
                 "\nExit status: 0 success, 1 failure (nothing found, missing file, failed\n"
                 "directive), 2 usage error.\n",
                 GszDefProfileDir);
}

// Points the library's application-data folder at dir: the Linux platform layer takes it
// from PROGRAMDATA when that is an absolute path.
void setDataRoot(const std::string& dir) {
#ifdef _WIN32
    (void)dir;
    throw tool::UsageError("--data-root is not supported on Windows, where the folder is the "
                           "system's");
#else
    if (dir.empty())
        throw tool::UsageError("--data-root needs a folder");
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(dir, ec).lexically_normal().string();
    if (ec)
        throw tool::UsageError("--data-root: cannot make an absolute path of " + dir);
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    if (!std::filesystem::is_directory(absolute, ec))
        throw tool::Failure("--data-root: no such folder: " + dir);
    setenv("PROGRAMDATA", absolute.c_str(), 1);
#endif
}

int run(const std::vector<std::string>& words, std::string& context) {
    size_t i = 0;
    for (; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--help" || w == "-h") {
            printOverview(stdout);
            return tool::kExitOk;
        } else if (w == "--data-root" || w.compare(0, 12, "--data-root=") == 0) {
            std::string dir;
            if (w.size() > 11) {
                dir = w.substr(12);
            } else if (i + 1 < words.size()) {
                dir = words[++i];
            } else {
                throw tool::UsageError("option --data-root needs a value");
            }
            setDataRoot(dir);
        } else if (w.compare(0, 2, "--") == 0) {
            throw tool::UsageError("unknown option " + w);
        } else {
            break;
        }
    }
    if (i == words.size())
        throw tool::UsageError("no command given (see orvane --help)");
    for (const tool::Command* c : kCommands) {
        if (words[i] == c->name) {
            context = c->name;
            return c->run(std::vector<std::string>(words.begin() + i + 1, words.end()));
        }
    }
    throw tool::UsageError("unknown command '" + words[i] + "' (see orvane --help)");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    std::string context;
    int status = tool::kExitFailure;
    try {
        status = run(words, context);
    } catch (const tool::UsageError& e) {
        std::fprintf(stderr, "orvane: %s%s%s\n", context.c_str(), context.empty() ? "" : ": ",
                     e.what());
        status = tool::kExitUsage;
    } catch (const tool::Failure& e) {
        std::fprintf(stderr, "orvane: %s%s%s\n", context.c_str(), context.empty() ? "" : ": ",
                     e.what());
        status = tool::kExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane: %s%s%s\n", context.c_str(), context.empty() ? "" : ": ",
                     e.what());
        status = tool::kExitFailure;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "orvane: cannot write the output\n");
        return tool::kExitFailure;
    }
    return status;
}
