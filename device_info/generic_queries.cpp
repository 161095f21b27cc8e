// The generic reads and the write of any key.
#include "device_info/device_info.h"
#include "device_info/numeric_read.h"
#include "platform/platform.h"
#include "platform/ini/write_rule.h"

namespace {

// The length of a text (0 for none), counted no further than just beyond the bound of a device
// file, which is all a caller needs to know of it.
uint32_t LengthUpToBound(const char* text) {
    uint32_t n = 0;
    if (text != nullptr)
        while (n <= ORVANE_DEVICE_FILE_MAX_BYTES && text[n] != '\0')
            ++n;
    return n;
}

} // namespace

OrvaneStatus OrvaneValue(const char* path, const char* section, const char* key,
                         const char* defaultText, char* value) {
    ReadProfileString(section, key, defaultText, value, 256, path);
    return ORVANE_OK;
}

OrvaneStatus OrvaneNumericValue(const char* path, const char* section, const char* key,
                                const char* defaultText, float* value) {
    *value = ReadNumber(path, section, key, defaultText);
    return ORVANE_OK;
}

OrvaneStatus OrvaneSetValue(const char* path, const char* section, const char* key,
                            const char* value) {
    // Refused before the platform sees it: the platform's writer would store line breaks raw,
    // injecting lines that every later read takes for keys or sections.
    if (profile::BrokenWriteRule(path, section, key, value) != profile::WriteRule::kKept)
        return ORVANE_INVALID_ARGUMENT;
    // Refused before the writer reads a byte: a file beyond the bound is no device file, and
    // copying it would cost time and space by its apparent size. So is a file that the write
    // could take beyond the bound, which would then read as missing: a new section and key
    // add their texts and at most 9 bytes ("[", "]", "=" and three line ends).
    const uint32_t growth =
        LengthUpToBound(section) + LengthUpToBound(key) + LengthUpToBound(value) + 9;
    if (growth > ORVANE_DEVICE_FILE_MAX_BYTES || ProfileFileTooLarge(path, growth))
        return ORVANE_FILE_TOO_LARGE;
    if (!WriteKeptProfileValue(section, key, value, path))
        return ORVANE_WIN32_STATUS | (GetLastError() & 0xFFFFu);
    return ORVANE_OK;
}
