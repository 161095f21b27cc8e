// orvane list: the paths of the files in a folder whose names match a pattern.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/data_folder.h"
#include "tools/orvane/json_text.h"

namespace tool {
namespace {

// Longest folder, pattern or search text the library works with.
constexpr size_t kMaxPath = 260;

struct Options {
    std::string folder;
    std::string pattern;
    bool json = false;
};

bool EndsWithSeparator(const std::string& folder) {
    return !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
}

int Run(const Options& o) {
    std::string folder = o.folder;
    // The library joins folder and names without a separator; supply the one a user leaves off.
    if (!folder.empty() && !EndsWithSeparator(folder))
        folder += NativePath("\\");
    if (folder.size() > kMaxPath || o.pattern.size() > kMaxPath ||
        folder.size() + o.pattern.size() > kMaxPath)
        throw UsageError("the folder and the pattern together are limited to 260 characters");
    const std::string pattern = o.pattern.empty() ? "NRX7070 QX*" : o.pattern;
    std::string searched = folder;
    if (folder.empty()) {
        const SharedFolder shared = SharedDataFolder();
        if (!IsFolder(shared.path))
            throw Failure("the shared data folder " + Printable(shared.path) +
                          " does not exist (application-data folder from " + shared.origin + ")");
        searched = shared.path;
    } else if (!IsFolder(folder)) {
        throw Failure("no such folder: " + Printable(o.folder));
    }

    const std::vector<std::string> paths = ListFolder(folder, o.pattern);
    if (paths.empty())
        Note("no name in " + Printable(NativePath(searched)) + " matches " + Printable(pattern));
    if (o.json) {
        Json list = Json::array();
        for (const std::string& p : paths)
            list.push_back({{"path", JsonText(NativePath(p))}, {"libraryPath", JsonText(p)}});
        PrintJson(list);
    } else {
        for (const std::string& p : paths)
            std::printf("%s\n", Printable(NativePath(p)).c_str());
    }
    return paths.empty() ? kExitNone : kExitOk;
}

} // namespace

Command AddListCommand(CLI::App& tool) {
    auto o = std::make_shared<Options>();
    CLI::App* c = NewCommand(
        tool, "list", "Lists the files of a folder whose names match a pattern, as full paths.",
        "FOLDER defaults to the shared data folder, PATTERN to NRX7070 QX* (an empty argument\n"
        "also means the default). The pattern takes the wildcards * and ?, and the paths come\n"
        "in the order of the platform's file search. A FOLDER without a trailing separator\n"
        "gets one. A folder that does not exist is a failure; one without a matching name\n"
        "lists nothing, with a note on standard error.\n\n"
        "--json: an array of objects with \"path\" (native separators) and \"libraryPath\" (as\n"
        "the library composes it); texts are UTF-8, bytes that are not UTF-8 read as\n"
        "Windows-1252.");
    c->add_option("FOLDER", o->folder, "The folder to search");
    c->add_option("PATTERN", o->pattern, "The pattern of the names");
    c->add_flag("--json", o->json, "One JSON array instead of lines");
    return {c, [o] { return Run(*o); }};
}

} // namespace tool
