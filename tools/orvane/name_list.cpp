#include "tools/orvane/name_list.h"

#include <cstring>

#include "device_info/device_info.h"
#include "platform/ini/profile_scan.h"
#include "tools/orvane/profile_layout.h"

namespace tool {
namespace {

// The list of a null section or key: each name ends with a NUL and the list with one more. A
// default that no list can equal marks a file or section without names.
NameList ListedNames(const char* path, const char* section) {
    static const char kNone[] = "\x01\x02(none)\x02\x01";
    char block[256];
    std::memset(block, 0, sizeof block);
    OrvaneValue(path, section, nullptr, kNone, block);
    NameList list;
    if (std::strcmp(block, kNone) == 0)
        return list;
    size_t at = 0;
    while (at < sizeof block && block[at] != '\0') {
        const size_t length = strnlen(block + at, sizeof block - at);
        list.names.emplace_back(block + at, length);
        at += length + 1;
    }
    // A list that was cut ends with two NULs in the last two bytes; one that fits exactly
    // does too, so it can only be said that more may follow.
    list.cut = at + 1 >= sizeof block;
    return list;
}

} // namespace

NameList SectionNames(const std::string& path) {
    return ListedNames(path.c_str(), nullptr);
}

NameList KeyNames(const std::string& path, const std::string& section) {
    return ListedNames(path.c_str(), section.c_str());
}

bool NamesSection(const std::string& listed, const std::string& name) {
    const profile::Name trimmed = profile::Trimmed(name.c_str());
    return SameName(listed, std::string(trimmed.text, trimmed.length));
}

} // namespace tool
