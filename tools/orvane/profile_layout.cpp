#include "tools/orvane/profile_layout.h"

#include <map>
#include <vector>

#include "platform/ini/profile_scan.h"
#include "base/characters.h"

namespace tool {
namespace {

// Collects the scanner's lines with the bytes they refer to.
class Collector {
public:
    explicit Collector(const std::string& bytes) : bytes_(bytes) {}

    bool OnLine(const profile::Line& line) {
        ++number_;
        if (line.blank)
            return true;
        LayoutLine out;
        out.number = number_;
        out.header = line.header;
        out.text = Trim(static_cast<size_t>(line.first), static_cast<size_t>(line.contentEnd));
        out.name = Slice(line.nameStart, line.nameEnd);
        if (line.header) {
            // The name ends at the last ']'; anything but blanks after it is dropped.
            const size_t close = bytes_.rfind(']', static_cast<size_t>(line.contentEnd - 1));
            out.textAfterHeader = !Trim(close + 1, static_cast<size_t>(line.contentEnd)).empty();
        } else if (line.hasEquals) {
            out.hasEquals = true;
            const size_t equals = bytes_.find('=', static_cast<size_t>(line.nameEnd));
            out.value = Trim(equals + 1, static_cast<size_t>(line.contentEnd));
        }
        lines.push_back(out);
        return true;
    }

    std::vector<LayoutLine> lines;

private:
    std::string Slice(uint64_t from, uint64_t to) const {
        return bytes_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    }

    std::string Trim(size_t from, size_t to) const {
        while (from < to && profile::IsBlank(static_cast<unsigned char>(bytes_[from])))
            ++from;
        while (to > from && profile::IsBlank(static_cast<unsigned char>(bytes_[to - 1])))
            --to;
        return bytes_.substr(from, to - from);
    }

    const std::string& bytes_;
    uint32_t number_ = 0;
};

} // namespace

bool SameName(const std::string& a, const std::string& b) {
    return FoldedName(a) == FoldedName(b);
}

std::string FoldedName(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return folded;
}

ProfileLayout ReadLayout(const std::string& bytes) {
    Collector collector(bytes);
    profile::LineScanner<Collector> scanner(collector, profile::Name{"", 0}, profile::Name{"", 0});
    scanner.wantNames = true;
    std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
    profile::FeedChunks(buffer.data(), buffer.size(), scanner,
                        [](unsigned char*) -> size_t { return 0; });

    ProfileLayout layout;
    layout.lines = std::move(collector.lines);
    std::map<std::string, size_t> sectionOfName;
    std::map<std::string, size_t> keyOfName; // within the current section
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        LayoutLine& line = layout.lines[i];
        if (line.header) {
            LayoutSection section;
            section.name = line.name;
            section.line = i;
            const auto known = sectionOfName.emplace(FoldedName(line.name), layout.sections.size());
            section.first = known.second;
            section.firstOfName = known.first->second;
            line.section = layout.sections.size();
            layout.sections.push_back(section);
            keyOfName.clear();
            continue;
        }
        if (layout.sections.empty()) {
            layout.beforeFirstHeader.push_back(i);
            continue;
        }
        line.section = layout.sections.size() - 1;
        LayoutSection& section = layout.sections.back();
        section.keys.push_back(i);
        // A line without '=' is a name too: it hides a later line of the same name.
        const auto known = keyOfName.emplace(FoldedName(line.name), i);
        line.firstOfName = known.first->second;
        line.taken = section.first && known.second;
    }
    return layout;
}

const LayoutSection* FindSection(const ProfileLayout& layout, const std::string& name) {
    for (const LayoutSection& section : layout.sections)
        if (section.first && SameName(section.name, name))
            return &section;
    return nullptr;
}

const LayoutLine* FindKey(const ProfileLayout& layout, const std::string& section,
                          const std::string& key) {
    const LayoutSection* found = FindSection(layout, section);
    if (found == nullptr)
        return nullptr;
    for (size_t i : found->keys)
        if (layout.lines[i].taken && SameName(layout.lines[i].name, key))
            return &layout.lines[i];
    return nullptr;
}

} // namespace tool
