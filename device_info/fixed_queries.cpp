// The fixed queries of a device-information file.
#include "device_info/compose.h"
#include "device_info/device_info.h"
#include "device_info/numeric_read.h"

namespace {
constexpr const char* kDeviceInfo = "DeviceInfo";
}

OrvaneStatus OrvaneDeviceName(const char* path, char* name) {
    ReadProfileString(kDeviceInfo, "DeviceName", "Unknown", name, 128, path);
    return ORVANE_OK;
}

OrvaneStatus OrvaneType(const char* path, int32_t* type) {
    *type = static_cast<int32_t>(ReadProfileInt(kDeviceInfo, "Type", 0, path));
    return ORVANE_OK;
}

OrvaneStatus OrvaneNumberIRanges(const char* path, int32_t* count) {
    *count = static_cast<int32_t>(ReadProfileInt(kDeviceInfo, "NumIRanges", 0, path));
    return ORVANE_OK;
}

// The default is a text because ReadNumber converts it through the same path as a stored value.
OrvaneStatus OrvaneMaxCurrent(const char* path, float* current) {
    *current = ReadNumber(path, kDeviceInfo, "MaxCurrent", "0.0");
    return ORVANE_OK;
}

OrvaneStatus OrvaneMaxVoltage(const char* path, float* voltage) {
    *voltage = ReadNumber(path, kDeviceInfo, "MaxVoltage", "0.0");
    return ORVANE_OK;
}

OrvaneStatus OrvaneMaxFreq(const char* path, int32_t range, float* frequency) {
    // "IRange-2147483648" is the longest section name, well within the buffer.
    char section[128];
    // The inner call writes "IRange" and returns 6, the offset where the number goes, so range 3
    // gives "IRange3". Its -1 for a text that does not fit cannot occur here, which is why the
    // result is used as an offset unchecked.
    ComposeAppendInt(section, ComposeAppend(section, 0, sizeof section, "IRange"), sizeof section,
                     range);
    *frequency = ReadNumber(path, section, "RangeMaxFreq", "0.0");
    return ORVANE_OK;
}
