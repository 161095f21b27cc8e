// GetPrivateProfileIntA: the value text read as for strings (capacity 30, so quotes are
// stripped and at most 29 characters count), then an optional sign, a base prefix (0x, 0o, 0b)
// and digits, in arithmetic modulo 2^32.
#include "platform/platform.h"

namespace {

int digit_value(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

} // namespace

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path) {
    if (section == nullptr || key == nullptr)
        return static_cast<UINT>(defaultValue);
    char text[30];
    GetPrivateProfileStringA(section, key, "", text, sizeof text, path);
    if (text[0] == '\0')
        return static_cast<UINT>(defaultValue);

    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != '\0' && *p <= ' ')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    UINT base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'o' || p[1] == 'b')) {
        base = p[1] == 'x' ? 16 : p[1] == 'o' ? 8 : 2;
        p += 2;
    }
    UINT value = 0;
    for (int d; (d = digit_value(*p)) < static_cast<int>(base); ++p)
        value = value * base + static_cast<UINT>(d);
    return negative ? 0u - value : value;
}
