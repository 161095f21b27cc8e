// The shared data folder as the tool sees it, and listings of folders through the library.
#ifndef ORVANE_TOOL_DATA_FOLDER_H
#define ORVANE_TOOL_DATA_FOLDER_H

#include <cstdint>
#include <string>
#include <vector>

namespace tool {

// Points the library's application-data folder at dir (--data-root): the Linux platform layer
// takes it from PROGRAMDATA when that is an absolute path. Windows has no such choice, so
// there it is a UsageError.
void SetDataRoot(const std::string& dir);

// The shared data folder, native and with a trailing separator, and how its application-data
// part was chosen ("PROGRAMDATA", "--data-root", ...), for notes about empty answers. A
// PROGRAMDATA that the platform layer ignores gets a note on standard error, once.
struct SharedFolder {
    std::string path;
    std::string origin;
};
SharedFolder SharedDataFolder();

// The paths that ReadOrvaneDirectory lists for folder and pattern (empty: the library's
// defaults) in a list of capacity entries of stride bytes, as the library writes them. Throws
// Failure with the status when the library cannot answer.
std::vector<std::string> ReadListing(const std::string& folder, const std::string& pattern,
                                     int32_t capacity, int32_t stride);

// The paths that ReadOrvaneDirectory lists for folder and pattern (empty: the library's
// defaults), as the library writes them; all of them, however many. Throws Failure with the
// status when the library cannot answer.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern);

// True when path (native or the library's) names a folder.
bool IsFolder(const std::string& path);

// Why path (native or the library's) cannot be searched, as words that follow its name: "does
// not exist", "is not a folder", or "does not exist: P is not a folder" when a folder on its way
// is a file P. Empty for a folder.
std::string FolderTrouble(const std::string& path);

// Empty when the shared data folder is a folder; else the sentence that says why it cannot be
// searched and where its application-data folder came from.
std::string SharedFolderTrouble(const SharedFolder& folder);

} // namespace tool

#endif
