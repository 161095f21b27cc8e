// The rule that every write of a profile value keeps, stated once: the library refuses a write
// that breaks it before any file is touched, the Linux stand-in of WritePrivateProfileStringA
// refuses it too, and the orvane tool names the broken rule in its message. A text that broke
// it would be stored raw and change what every later read finds: a line break adds lines that
// read as keys or sections, a key that holds '=' or reads as a section header cannot be read
// back.
//
// Header-only, so that the tool (which links only the library's exports) applies the very same
// rule.
#ifndef ORVANE_WRITE_RULE_H
#define ORVANE_WRITE_RULE_H

#include "platform/ini/profile_scan.h"

namespace profile {

enum class WriteRule {
    kKept,             // the write breaks no rule
    kNoPath,           // the path is null or empty
    kNoSection,        // the section is null
    kLineBreak,        // a CR or LF in the section, key or value
    kEqualsInKey,      // the key holds '=': its line defines the key before the '='
    kKeyReadsAsHeader, // the key begins with '[' and its line holds a ']'
};

// Whether text (null or zero-terminated) holds a CR or LF.
inline bool HasLineBreak(const char* text) {
    if (text != nullptr)
        for (; *text != '\0'; ++text)
            if (*text == '\r' || *text == '\n')
                return true;
    return false;
}

// The rule that the texts of a write break: section must not be null, and no text may hold a
// line break; a key that is set (value not null) must hold no '=' and must not read as a
// section header. A null key (delete the section) or value (delete the key) is not checked.
inline WriteRule BrokenTextRule(const char* section, const char* key, const char* value) {
    if (section == nullptr)
        return WriteRule::kNoSection;
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return WriteRule::kLineBreak;
    if (key == nullptr || value == nullptr)
        return WriteRule::kKept;
    bool bracket = false;
    for (const char* p = key; *p != '\0'; ++p) {
        if (*p == '=')
            return WriteRule::kEqualsInKey;
        bracket = bracket || *p == ']';
    }
    while (IsBlank(static_cast<unsigned char>(*key)))
        ++key;
    if (*key != '[')
        return WriteRule::kKept;
    for (const char* p = value; !bracket && *p != '\0'; ++p)
        bracket = *p == ']';
    return bracket ? WriteRule::kKeyReadsAsHeader : WriteRule::kKept;
}

// The rule that a write of OrvaneSetValue breaks: the path must be neither null nor empty, and
// the texts keep BrokenTextRule.
inline WriteRule BrokenWriteRule(const char* path, const char* section, const char* key,
                                 const char* value) {
    if (path == nullptr || path[0] == '\0')
        return WriteRule::kNoPath;
    return BrokenTextRule(section, key, value);
}

} // namespace profile

#endif
