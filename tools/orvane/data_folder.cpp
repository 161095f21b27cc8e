#include "tools/orvane/data_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#endif

#include "device_info/device_info.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/host.h"

namespace tool {
namespace {

// Room for one entry: a folder of up to 260 characters and a found name of up to 259.
constexpr int32_t kStride = 528;
constexpr int32_t kFirstCapacity = 256;
constexpr int32_t kMaxCapacity = 1 << 20;

#ifndef _WIN32
// Tells a PROGRAMDATA set by SetDataRoot from an inherited one, which matters only for the
// reported origin.
bool dataRootGiven = false;
#endif

// The profile directory text with the platform's separators.
std::string ProfileFolderPart() {
    // Callers append this directly to the base folder, so any separator between the two must come
    // from this text.
    return NativePath(std::string(GszDefProfileDir) + "Orvane\\");
}

} // namespace

void SetDataRoot(const std::string& dir) {
#ifdef _WIN32
    (void)dir;
    throw UsageError("--data-root is for Linux only: on Windows the application-data folder is "
                     "the system's (C:\\ProgramData)");
#else
    if (dir.empty())
        throw UsageError("--data-root needs a folder");
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(dir, ec).lexically_normal().string();
    if (ec)
        throw UsageError("--data-root: cannot make an absolute path of " + Printable(dir));
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    const std::string trouble = FolderTrouble(absolute);
    if (!trouble.empty())
        throw Failure("--data-root: " + Printable(dir) + " " + trouble);
    setenv("PROGRAMDATA", absolute.c_str(), 1);
    dataRootGiven = true;
#endif
}

SharedFolder SharedDataFolder() {
#ifdef _WIN32
    char base[MAX_PATH + 1] = "";
    const HRESULT result =
        SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base);
    if (result != S_OK)
        throw Failure("the application-data folder is not available (status " +
                      StatusText(static_cast<uint32_t>(result)) + ")");
    return {base + ProfileFolderPart(), "the system's application-data folder"};
#else
    const char* variable = std::getenv("PROGRAMDATA");
    // Tested first because the variable is then absolute as well and would be reported as
    // "PROGRAMDATA". SetDataRoot has set it by then, so it is not null.
    if (dataRootGiven)
        return {std::string(variable) + ProfileFolderPart(), "--data-root"};
    // An empty value fails this test too and is treated as relative, with the note.
    if (variable && variable[0] == '/')
        return {std::string(variable) + ProfileFolderPart(), "PROGRAMDATA"};
    static bool noted = false;
    if (variable && !noted) {
        Note("PROGRAMDATA=" + Printable(variable) +
             " is not an absolute path and is ignored: the application-data folder is /var/lib");
        noted = true;
    }
    return {"/var/lib" + ProfileFolderPart(), variable ? "/var/lib, PROGRAMDATA being relative"
                                                       : "/var/lib, PROGRAMDATA being unset"};
#endif
}

std::vector<std::string> ReadListing(const std::string& folder, const std::string& pattern,
                                     int32_t capacity, int32_t stride) {
    std::vector<char> block(static_cast<size_t>(capacity) * static_cast<size_t>(stride), '\0');
    char* start = block.data();
    int32_t count = capacity;
    const OrvaneStatus status =
        ReadOrvaneDirectory(folder.c_str(), pattern.c_str(), &start, stride, &count);
    if (status != ORVANE_OK)
        throw Failure("the shared data folder is not available (status " + StatusText(status) +
                      ")");
    std::vector<std::string> paths;
    for (int32_t k = 0; k < count; ++k)
        paths.emplace_back(block.data() + static_cast<size_t>(k) * static_cast<size_t>(stride));
    return paths;
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern) {
    // The library fills at most the capacity it is given: ask again with more room until the
    // list is no longer full.
    for (int32_t capacity = kFirstCapacity;; capacity *= 2) {
        std::vector<std::string> paths = ReadListing(folder, pattern, capacity, kStride);
        if (paths.size() < static_cast<size_t>(capacity) || capacity >= kMaxCapacity)
            return paths;
    }
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(NativePath(path), ec);
}

std::string FolderTrouble(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // "notes.txt/" is the file notes.txt, which is no folder, rather than a missing one.
    std::string trimmed = NativePath(path);
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\'))
        trimmed.pop_back();
    const fs::path native = trimmed;
    const fs::file_status status = fs::status(native, ec);
    if (fs::is_directory(status))
        return "";
    if (fs::exists(status))
        return "is not a folder";
    // The nearest part of the path that exists tells a missing folder from a file in the way.
    for (fs::path up = native.parent_path(); !up.empty(); up = up.parent_path()) {
        const fs::file_status upStatus = fs::status(up, ec);
        if (fs::exists(upStatus)) {
            if (!fs::is_directory(upStatus))
                return "does not exist: " + Printable(up.string()) + " is not a folder";
            break;
        }
        if (up == up.parent_path())
            break;
    }
    return "does not exist";
}

std::string SharedFolderTrouble(const SharedFolder& folder) {
    const std::string trouble = FolderTrouble(folder.path);
    if (trouble.empty())
        return "";
    return "the shared data folder " + Printable(folder.path) + " " + trouble +
           " (application-data folder from " + folder.origin + ")";
}

} // namespace tool
