// orvane: looks into device-information files, finds the file of a device, changes a value and
// tries format directives, all through the library's exported functions.
#include <cstdio>
#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <CLI/CLI.hpp>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/data_folder.h"
#include "tools/orvane/host.h"
#include "module/orvane_api.h"

// The library composes the shared data folder as the application-data folder, this text and
// "Orvane\", so the text begins and ends with a separator.
ORVANE_DEFINE_PROFILE_DIR("\\Mireth\\");
#ifdef _WIN32
// The library's code reads the text through an import pointer, as the DLL does from the host's
// export table; linked in statically, the tool is its own host and provides that pointer.
extern "C" char* const kProfileDirImport __asm__("__imp__GszDefProfileDir");
char* const kProfileDirImport = GszDefProfileDir;
#endif

namespace {

const char kFooter[] =
    "The device files lie in the shared data folder: the application-data folder, then\n"
    "\\Mireth\\Orvane\\. On Linux the application-data folder is --data-root DIR, else the\n"
    "PROGRAMDATA environment variable when it holds an absolute path, else /var/lib. On\n"
    "Windows it is the system's (C:\\ProgramData), and --data-root is not available.\n\n"
    "Global options come before the command: orvane --data-root DIR find 12. An argument\n"
    "that begins with - (other than a negative number) goes after a lone --, which ends the\n"
    "options: orvane set FILE DeviceInfo Note -- -abc.\n\n"
    "Exit status, the same for every command: 0 found (or done), 1 nothing found (no such\n"
    "device, key or message, no matching name, no field stored), 2 an error (a usage error,\n"
    "a file or folder that is missing or unreadable, a refused write, a directive that the\n"
    "library does not take).";

const char* const kGlobalOptions[] = {"--data-root", "--version", "--help", "-h"};

bool IsGlobalOption(const std::string& word) {
    for (const char* option : kGlobalOptions) {
        const std::string name = option;
        if (word == name || word.compare(0, name.size() + 1, name + "=") == 0)
            return true;
    }
    return false;
}

// The overview's usage line says that a command is required, which CLI11's would show as
// optional, since the tool explains a missing command itself.
class ToolFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string name) const override {
        if (app->get_parent() != nullptr)
            return CLI::Formatter::make_usage(app, name);
        return "Usage: orvane [--data-root DIR] COMMAND [ARGS...]\n"
               "       orvane --version | --help\n";
    }
};

// The command line without argv[0], in the reversed order CLI11 parses, and without a lone
// "--" that ends the global options: the command comes after it all the same.
std::vector<std::string> CommandLine(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--") {
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        if (words[i] == "--data-root")
            ++i; // its value
        else if (!IsGlobalOption(words[i]))
            break;
    }
    std::reverse(words.begin(), words.end());
    return words;
}

// The words CLI11 left over, without the first lone "--": it kept that mark there, and it
// only ends the options.
std::vector<std::string> ExtraWordsOf(const CLI::App& app) {
    std::vector<std::string> words = app.remaining();
    const auto mark = std::find(words.begin(), words.end(), "--");
    if (mark != words.end())
        words.erase(mark);
    return words;
}

// The usage error for the words a command did not take.
tool::UsageError ExtraWords(const std::string& command, const std::string& word) {
    if (IsGlobalOption(word))
        return tool::UsageError("the global option " + word + " goes before the command: orvane " +
                                word.substr(0, word.find('=')) + " ... " + command + " ...");
    if (word.size() > 1 && word[0] == '-')
        return tool::UsageError("unknown option " + tool::Printable(word) + " (see orvane " +
                                command + " --help; an argument that begins with - goes after --)");
    return tool::UsageError("unexpected argument " + tool::Quoted(word) + " (see orvane " +
                            command + " --help)");
}

void Report(const std::string& context, const char* what) {
    std::fprintf(stderr, "orvane: %s%s%s\n", context.c_str(), context.empty() ? "" : ": ", what);
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The bytes as written: 'orvane format' output and device texts get no CR added.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    CLI::App app{"Looks into device-information files and tries the text conversions of the "
                 "orvane library.",
                 "orvane"};
    app.formatter(std::make_shared<ToolFormatter>());
    // Paths such as /tmp/a.ini are arguments on every platform, never /option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "orvane " ORVANE_VERSION, "Print the version and exit");
    std::string dataRoot;
    app.add_option("--data-root", dataRoot,
                   "The application-data folder (Linux only); the device files lie in "
                   "DIR/Mireth/Orvane/")
        ->type_name("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.allow_extras();
    app.require_subcommand(0, 1);
    app.footer(kFooter);
    const std::vector<tool::Command> commands = {
        tool::AddListCommand(app),  tool::AddFindCommand(app),     tool::AddShowCommand(app),
        tool::AddGetCommand(app),   tool::AddSectionsCommand(app), tool::AddKeysCommand(app),
        tool::AddSetCommand(app),   tool::AddFormatCommand(app),   tool::AddScanCommand(app),
        tool::AddCheckCommand(app),
    };

    std::string context;
    int status = tool::kExitOk;
    try {
        try {
            std::vector<std::string> words = CommandLine(argc, argv);
            app.parse(words);
        } catch (const CLI::ParseError& e) {
            if (!app.get_subcommands().empty())
                context = app.get_subcommands().front()->get_name();
            throw;
        }
        const tool::Command* chosen = nullptr;
        for (const tool::Command& c : commands)
            if (c.app->parsed())
                chosen = &c;
        if (chosen) {
            // Words the command had no room for come back to the top level.
            context = chosen->app->get_name();
            std::vector<std::string> extra = ExtraWordsOf(*chosen->app);
            if (extra.empty())
                extra = ExtraWordsOf(app);
            if (!extra.empty())
                throw ExtraWords(context, extra.front());
        } else if (!app.remaining().empty()) {
            const std::string word = app.remaining().front();
            if (word.size() > 1 && word[0] == '-')
                throw tool::UsageError("unknown option " + tool::Printable(word) +
                                       " (see orvane --help)");
            throw tool::UsageError("unknown command " + tool::Quoted(word) +
                                   " (see orvane --help)");
        } else {
            throw tool::UsageError("no command given (see orvane --help)");
        }
        if (app.count("--data-root"))
            tool::SetDataRoot(dataRoot);
        status = chosen->run();
    } catch (const CLI::Success& e) {
        // --help and --version.
        status = app.exit(e);
    } catch (const CLI::ParseError& e) {
        Report(context, e.what());
        status = tool::kExitError;
    } catch (const tool::NotFound& e) {
        Report(context, e.what());
        status = tool::kExitNone;
    } catch (const std::exception& e) {
        Report(context, e.what());
        status = tool::kExitError;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "orvane: cannot write the output\n");
        return tool::kExitError;
    }
    return status;
}
