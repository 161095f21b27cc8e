// Where things stand in a device file: its lines as the profile reader divides them, with line
// numbers, so that a report can point at the line the reader takes or passes over. The
// division is the portable INI scanner's, the same that the library's Linux reader runs.
#ifndef ORVANE_TOOL_PROFILE_LAYOUT_H
#define ORVANE_TOOL_PROFILE_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tool {

constexpr size_t kNoSection = static_cast<size_t>(-1);

struct LayoutLine {
    uint32_t number = 0; // from 1
    bool header = false;
    std::string text;             // the line's content, trimmed
    std::string name;             // the header's or the key's, trimmed
    bool hasEquals = false;       // a key line with '='
    std::string value;            // after the '=', trimmed, as the file holds it (quotes kept)
    bool textAfterHeader = false; // a header with text after its last ']'
    size_t section = kNoSection;  // the section the line lies in (a header: its own)
    // A key line that is the first of its name in the first section of that name: the one
    // line of that name that the reader takes.
    bool taken = false;
    size_t firstOfName = 0; // index of the line of that name the reader takes in the section
};

struct LayoutSection {
    std::string name;
    size_t line = 0;          // index of the header in lines
    bool first = false;       // the first section of its name: the one the reader searches
    size_t firstOfName = 0;   // index in sections of the first section of the name
    std::vector<size_t> keys; // indexes of its key lines, in file order
};

struct ProfileLayout {
    std::vector<LayoutLine> lines; // the lines that are not blank
    std::vector<LayoutSection> sections;
    std::vector<size_t> beforeFirstHeader; // key lines before any header
};

// Names compare as the reader compares them: A-Z and a-z alike, every other byte exactly.
bool SameName(const std::string& a, const std::string& b);

// The name with a-z as A-Z, for maps keyed by name.
std::string FoldedName(const std::string& name);

// The layout of a file's bytes.
ProfileLayout ReadLayout(const std::string& bytes);

// The first section of that name, or nullptr.
const LayoutSection* FindSection(const ProfileLayout& layout, const std::string& name);

// The line the reader takes for key in the first section of that name, or nullptr.
const LayoutLine* FindKey(const ProfileLayout& layout, const std::string& section,
                          const std::string& key);

} // namespace tool

#endif
