// The generic reads and the write of any key.
#include "device_info/device_info.h"
#include "device_info/numeric_read.h"
#include "platform/platform.h"
#include "platform/ini/write_rule.h"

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
    // copying it would cost time and space by its apparent size.
    if (ProfileFileTooLarge(path))
        return ORVANE_FILE_TOO_LARGE;
    if (!WriteKeptProfileValue(section, key, value, path))
        return ORVANE_WIN32_STATUS | (GetLastError() & 0xFFFFu);
    return ORVANE_OK;
}
