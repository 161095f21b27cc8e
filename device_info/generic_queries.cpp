// The generic reads and the write of any key.
#include "device_info/device_info.h"
#include "device_info/numeric_read.h"

OrvaneStatus OrvaneValue(const char* path, const char* section, const char* key,
                         const char* defaultText, char* value) {
    GetPrivateProfileStringA(section, key, defaultText, value, 256, path);
    return ORVANE_OK;
}

OrvaneStatus OrvaneNumericValue(const char* path, const char* section, const char* key,
                                const char* defaultText, float* value) {
    *value = read_number(path, section, key, defaultText);
    return ORVANE_OK;
}

OrvaneStatus OrvaneSetValue(const char* path, const char* section, const char* key,
                            const char* value) {
    // The outcome of the write is not part of the interface.
    WritePrivateProfileStringA(section, key, value, path);
    return ORVANE_OK;
}
