// orvane check: every place where what the host will read from device files differs from what
// the files seem to say, before an instrument behaves oddly because of it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "tools/orvane/check_file.h"
#include "tools/orvane/check_folder.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/data_folder.h"
#include "tools/orvane/findings.h"
#include "tools/orvane/integer_read.h"

namespace tool {
namespace {

// Longest search text of the library: a folder and the pattern.
constexpr size_t kMaxSearch = 260;
// Serves only the length test and the message in Targets; the search itself is made by
// CheckFolder, which has its own copy of the pattern, so the two must stay the same.
const char kPattern[] = "NRX7070 QX*";

struct Options {
    std::vector<std::string> paths;
    bool json = false;
};

// A path to check: a folder (with its trailing separator) or a file.
struct Target {
    std::string path;
    bool folder;
};

// Gives one target per path, in the order given. Repeats are kept, so a file named twice is
// checked and counted twice.
std::vector<Target> Targets(const Options& o) {
    std::vector<Target> targets;
    if (o.paths.empty()) {
        const SharedFolder shared = SharedDataFolder();
        if (!IsFolder(shared.path))
            throw Failure("the shared data folder " + Printable(shared.path) +
                          " does not exist (application-data folder from " + shared.origin + ")");
        // CheckFolder tests for this empty text: with it, OrvanePath itself is asked which file
        // wins a shared DeviceID. The same folder written out as a PATH takes the first listed
        // carrier instead.
        targets.push_back({"", true}); // the library's own composition of the folder
        return targets;
    }
    // Every path is looked at before any is checked, so that an error comes before findings.
    for (const std::string& path : o.paths) {
        // With ec passed, a failed query gives a status instead of an exception. ec is not read: a
        // status of none or not_found already makes exists() false.
        std::error_code ec;
        const auto status = std::filesystem::status(NativePath(path), ec);
        if (!std::filesystem::exists(status))
            throw Failure("no such file or folder: " + Printable(path));
        // Links are followed by status(), so a link to a folder counts as a folder. Whatever else
        // exists goes on as a file, which meets the precondition of CheckDeviceFile.
        if (!std::filesystem::is_directory(status)) {
            targets.push_back({FilePathForLibrary(path), false});
            continue;
        }
        std::string folder = path;
        if (folder.back() != '\\' && folder.back() != '/')
            folder += NativePath("\\");
        // The pattern has 11 characters, so a folder of 249 with its separator just fits (249 + 11
        // = 260) and one of 250 throws.
        if (folder.size() + std::strlen(kPattern) > kMaxSearch)
            throw Failure("the folder " + Printable(path) + " and the pattern " + kPattern +
                          " exceed the library's 260 characters");
        targets.push_back({folder, true});
    }
    return targets;
}

// Printing waits until every target is checked, so a Failure thrown on the way leaves no partial
// output. Findings stay grouped by target.
int Run(const Options& o) {
    std::vector<Finding> findings;
    size_t files = 0;
    IntegerReader integers;
    for (const Target& t : Targets(o)) {
        if (t.folder) {
            // Appends to findings and returns the files checked. A subfolder whose name matches
            // the pattern adds a finding but is not counted.
            files += CheckFolder(t.path, integers, findings);
        } else {
            // The report's identifier is dropped here: a DeviceID carried by two files is reported
            // only when CheckFolder meets both in one folder.
            const FileReport report = CheckDeviceFile(t.path, integers);
            findings.insert(findings.end(), report.findings.begin(), report.findings.end());
            ++files;
        }
    }
    if (o.json) {
        PrintFindingsJson(files, findings);
    } else {
        for (const Finding& f : findings)
            std::printf("%s\n", FindingLine(f).c_str());
        std::printf("%s\n", FindingSummary(files, findings).c_str());
    }
    // Severity plays no part: a single warning gives kExitNone just as an error does.
    return findings.empty() ? kExitOk : kExitNone;
}

} // namespace

Command AddCheckCommand(CLI::App& tool) {
    // The options below bind to fields of this object and are filled at parsing, after this
    // function has returned. The callback's copy of the pointer keeps the object alive, so the
    // returned Command must last until then.
    auto o = std::make_shared<Options>();
    CLI::App* c = NewCommand(
        tool, "check", "Reports where the host reads device files otherwise than they seem to say.",
        "Reads each device file as the library reads it and reports every place where\n"
        "what the host gets differs from what the file seems to say, one finding a line:\n"
        "  FILE:LINE: error|warning: what the file says; what the host reads\n"
        "then a summary line. PATH is a file or a folder; without one, the shared data\n"
        "folder. A folder's files named NRX7070 QX* are checked in the platform's order,\n"
        "as the lookup by identifier lists them, and so are its device files (with a key\n"
        "of [DeviceInfo]) of other names.\n"
        "\n"
        "Findings: a file that is empty, not text, over 1048576 bytes or without\n"
        "[DeviceInfo]; a name the lookup skips (past its first 1000, another name, a path\n"
        "over 260 characters) or a folder it lists; a DeviceID that is missing, not a\n"
        "decimal integer, or carried by an earlier file too (the later one is never\n"
        "found); a DeviceName over 127 characters, a value over 255, a number over 15 or\n"
        "one the number reader stops in (2,5 reads 2) or reads otherwise than written\n"
        "(1e39, 1e520), an integer key that is not a decimal integer; NumIRanges against\n"
        "the [IRange<n>] sections, a message's StringCount against its lines; a second\n"
        "section or key of one name (the first wins), lines without '=', text after a\n"
        "header, keys before the first one.\n"
        "\n"
        "--json: one object with \"files\", \"errors\", \"warnings\" and \"findings\", each\n"
        "with \"path\", \"libraryPath\", \"line\", \"severity\", \"says\" and \"reads\".\n\n"
        "Exit status: 0 no findings, 1 findings, 2 a path that does not exist or another\n"
        "error.");
    // Not marked as required: with no PATH the vector stays empty, which Targets takes as the
    // shared data folder.
    c->add_option("PATH", o->paths, "Device files and folders to check");
    c->add_flag("--json", o->json, "One JSON object instead of lines");
    return {c, [o] { return Run(*o); }};
}

} // namespace tool
