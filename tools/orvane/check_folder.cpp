#include "tools/orvane/check_folder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "device_info/device_info.h"
#include "tools/orvane/check_file.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/data_folder.h"
#include "tools/orvane/file_check.h"

namespace tool {
namespace {

const char kPattern[] = "NRX7070 QX*";

struct Checked {
    std::string path;
    bool reached; // among the names the lookup reads
    FileReport report;
};

// The names the lookup reads: the listing of OrvanePath itself, at most 1000 paths in entries
// of 261 bytes (a longer path is passed over).
std::set<std::string> LookupListing(const std::string& folder) {
    const std::vector<std::string> paths =
        ReadListing(folder, "", ORVANE_LOOKUP_ENTRIES, ORVANE_PATH_CAPACITY);
    return {paths.begin(), paths.end()};
}

// A file the library reads as a device file: within the size limit, with a key of
// [DeviceInfo].
bool IsDeviceFileByContent(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(NativePath(path), ec);
    return !ec && size <= ORVANE_DEVICE_FILE_MAX_BYTES && HasDeviceInfoKey(path);
}

// The device files of a folder that the library does not list at all, as their paths are over
// its 260 characters. nativeFolder ends with a separator; listed holds the names it lists.
std::vector<std::string> UnlistedDeviceFiles(const std::string& nativeFolder,
                                             const std::set<std::string>& listed) {
    std::vector<std::string> unlisted;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(nativeFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name;
        try {
            name = it->path().filename().string();
        } catch (const std::exception&) {
            continue; // a name the 8-bit texts cannot hold
        }
        const std::string path = nativeFolder + name;
        if (listed.count(name) != 0 || !it->is_regular_file(ec) || !IsDeviceFileByContent(path))
            continue;
        unlisted.push_back(path);
    }
    std::sort(unlisted.begin(), unlisted.end());
    return unlisted;
}

// The name of a listed path: what follows its last separator.
std::string NameOf(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The file the lookup returns for an identifier that the files at carriers carry (in listing
// order): in the shared data folder OrvanePath's own answer, elsewhere the first listed, as
// OrvanePath takes it.
std::string Winner(bool shared, int32_t identifier, const std::vector<Checked>& checked,
                   const std::vector<size_t>& carriers) {
    if (shared) {
        char path[ORVANE_PATH_CAPACITY] = "";
        if (OrvanePath(identifier, path) == ORVANE_OK)
            return path;
    }
    return checked[carriers.front()].path;
}

void InsertByLine(std::vector<Finding>& list, const Finding& finding) {
    list.insert(
        std::upper_bound(list.begin(), list.end(), finding,
                         [](const Finding& a, const Finding& b) { return a.line < b.line; }),
        finding);
}

// A finding on each file that carries an identifier the lookup returns another file for.
void ReportSharedIdentifiers(bool shared, std::vector<Checked>& checked) {
    std::map<int32_t, std::vector<size_t>> carriers; // in listing order
    for (size_t i = 0; i < checked.size(); ++i)
        if (checked[i].reached && checked[i].report.hasIdentifier)
            carriers[checked[i].report.identifier].push_back(i);
    for (const auto& [identifier, files] : carriers) {
        if (files.size() < 2)
            continue;
        const std::string winner = Winner(shared, identifier, checked, files);
        std::string where = Printable(NativePath(winner));
        for (size_t i : files)
            if (checked[i].path == winner)
                where += " (line " + std::to_string(checked[i].report.identifierLine) + ")";
        for (size_t i : files) {
            Checked& c = checked[i];
            if (c.path != winner)
                InsertByLine(c.report.findings,
                             {c.path, c.report.identifierLine, Severity::kError,
                              "DeviceID " + std::to_string(identifier) + ", as in " + where,
                              "the lookup returns that file for " + std::to_string(identifier) +
                                  ": OrvanePath never returns this one"});
        }
    }
}

} // namespace

size_t CheckFolder(const std::string& folder, IntegerReader& integers,
                   std::vector<Finding>& findings) {
    const std::vector<std::string> listed = ListFolder(folder, "");
    const std::set<std::string> reached = LookupListing(folder);
    std::vector<Checked> checked;
    size_t files = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        const std::string& path = listed[i];
        const bool read = reached.count(path) != 0;
        if (IsFolder(path)) {
            // Not a file to check, but one of the names the lookup reads.
            Checked c{path, read, {}};
            c.report.findings.push_back({path, 0, Severity::kWarning,
                                         std::string("a folder whose name matches ") + kPattern,
                                         "the lookup lists it like a file and reads the "
                                         "identifier -1 from it"});
            checked.push_back(std::move(c));
            continue;
        }
        ++files;
        checked.push_back({path, read, CheckDeviceFile(path, integers)});
        if (!read) {
            std::vector<Finding>& list = checked.back().report.findings;
            list.insert(list.begin(), {path, 1, Severity::kError,
                                       "name " + std::to_string(i + 1) + " of the names " +
                                           kPattern + " in the platform's order",
                                       "the lookup reads only the first " +
                                           std::to_string(ORVANE_LOOKUP_ENTRIES) +
                                           ": OrvanePath never returns this file"});
        }
    }
    ReportSharedIdentifiers(folder.empty(), checked);

    // Device files that the pattern leaves out, and those the library does not list at all.
    const std::set<std::string> matching(listed.begin(), listed.end());
    std::set<std::string> names;
    auto add = [&](const std::string& path, const std::string& says) {
        Checked c{path, false, CheckDeviceFile(path, integers)};
        c.report.findings.insert(c.report.findings.begin(),
                                 {path, 1, Severity::kWarning, says, "the lookup never reads it"});
        checked.push_back(std::move(c));
        ++files;
    };
    for (const std::string& path : ListFolder(folder, "*")) {
        const std::string name = NameOf(path);
        names.insert(name);
        if (matching.count(path) == 0 && name != "." && name != ".." && !IsFolder(path) &&
            IsDeviceFileByContent(path))
            add(path, "a device file whose name does not match " + std::string(kPattern));
    }
    const std::string native = folder.empty() ? SharedDataFolder().path : NativePath(folder);
    for (const std::string& path : UnlistedDeviceFiles(native, names))
        add(path, "a device file whose path of " + std::to_string(path.size()) +
                      " characters is over the 260 that the library lists");
    for (Checked& c : checked)
        findings.insert(findings.end(), c.report.findings.begin(), c.report.findings.end());
    return files;
}

} // namespace tool
