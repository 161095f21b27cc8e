// GetPrivateProfileIntA: the value text read as for strings (capacity 30, so quotes are
// stripped and at most 29 characters count; a null section or key reads the list of names, as
// on the platform), then blanks up to the space, an optional sign, a base prefix (0x, 0o, 0b)
// and digits, in arithmetic modulo 2^32.
#include "platform/platform.h"
#include "base/integer_reader.h"

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path) {
    char text[30];
    GetPrivateProfileStringA(section, key, "", text, sizeof text, path);
    if (text[0] == '\0')
        return static_cast<UINT>(defaultValue);

    constexpr NumberRules kRules{Blanks::kUpToSpace, Signs::kMinusOrPlus, true};
    uint32_t value;
    bool digits;
    ReadInteger(reinterpret_cast<const unsigned char*>(text), kRules, 10, NoLimit{}, value, digits);
    return value;
}
