// The section and key names of a device-information file, as the library lists them.
#ifndef ORVANE_TOOL_NAME_LIST_H
#define ORVANE_TOOL_NAME_LIST_H

#include <string>
#include <vector>

namespace tool {

// Names in file order, duplicates included, and whether the list filled the 256 bytes that
// OrvaneValue gives it, so that more names may follow (and the last one may be cut).
struct NameList {
    std::vector<std::string> names;
    bool cut = false;
};

// The section names of the file (OrvaneValue with a null section).
NameList SectionNames(const std::string& path);

// The key names of one section (OrvaneValue with a null key); none for a section without keys.
NameList KeyNames(const std::string& path, const std::string& section);

// True when the reader takes name for the listed section: equal but for the case of A-Z and
// the blanks at its ends, which the reader trims.
bool NamesSection(const std::string& listed, const std::string& name);

} // namespace tool

#endif
