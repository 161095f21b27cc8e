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
    bool all = false;
};

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The shared data folder's path; throws Failure, saying why, when it cannot be searched.
std::string SearchableSharedFolder() {
    const SharedFolder shared = SharedDataFolder();
    const std::string trouble = SharedFolderTrouble(shared);
    if (!trouble.empty())
        throw Failure(trouble);
    return shared.path;
}

// "." and "..", which the platform's search lists for the patterns that match them.
bool IsDotName(const std::string& path, size_t folderLength) {
    const std::string name = path.substr(folderLength);
    return name == "." || name == "..";
}

int Run(const Options& o) {
    std::string folder = o.folder;
    std::string pattern = o.pattern;
    // The platform's search takes a pattern's folder part as a folder, but the library writes
    // each path as the given folder and the bare name: move that part over to the folder, so
    // that the paths name the files found.
    const size_t last = pattern.find_last_of("\\/");
    if (last != std::string::npos) {
        if (last + 1 == pattern.size())
            throw UsageError("the pattern " + Quoted(pattern) +
                             " ends with a separator, so it names no file");
        if (folder.empty())
            folder = SearchableSharedFolder();
        else if (!IsSeparator(folder.back()))
            folder += NativePath("\\");
        folder += pattern.substr(0, last + 1);
        pattern.erase(0, last + 1);
    }
    // The library joins folder and names without a separator; supply the one a user leaves off.
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += NativePath("\\");
    if (folder.size() > kMaxPath || pattern.size() > kMaxPath ||
        folder.size() + pattern.size() > kMaxPath)
        throw UsageError("the folder and the pattern together are limited to 260 characters");
    std::string searched = folder;
    size_t folderLength = folder.size();
    if (folder.empty()) {
        searched = SearchableSharedFolder();
    } else {
        const std::string trouble = FolderTrouble(folder);
        if (!trouble.empty())
            throw Failure(Printable(NativePath(folder)) + " " + trouble);
    }

    std::vector<std::string> paths;
    bool dotsLeftOut = false;
    for (std::string& p : ListFolder(folder, pattern)) {
        // The library's own folder text comes first in a path of the shared data folder.
        if (folder.empty())
            folderLength = p.find_last_of("\\/") + 1;
        if (o.all || !IsDotName(p, folderLength))
            paths.push_back(std::move(p));
        else
            dotsLeftOut = true;
    }
    if (paths.empty())
        Note("no name in " + Printable(NativePath(searched)) + " matches " +
             Printable(pattern.empty() ? "NRX7070 QX*" : pattern) +
             (dotsLeftOut ? " but . or .., which --all lists" : ""));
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
        "gets one; a PATTERN with a folder part (Sub/NRX*) searches that folder, and the\n"
        "paths name it. The names . and .. are left out unless --all is given. A folder that\n"
        "does not exist is an error (exit status 2); one without a matching name lists\n"
        "nothing, with a note on standard error (exit status 1).\n\n"
        "--json: an array of objects with \"path\" (native separators) and \"libraryPath\" (as\n"
        "the library composes it); texts are UTF-8, bytes that are not UTF-8 read as\n"
        "Windows-1252.");
    c->add_option("FOLDER", o->folder, "The folder to search");
    c->add_option("PATTERN", o->pattern, "The pattern of the names");
    c->add_flag("--json", o->json, "One JSON array instead of lines");
    c->add_flag("--all", o->all, "Also . and .., where the pattern matches them");
    return {c, [o] { return Run(*o); }};
}

} // namespace tool
