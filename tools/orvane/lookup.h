// Finding the device-information file that a command names.
#ifndef ORVANE_TOOL_LOOKUP_H
#define ORVANE_TOOL_LOOKUP_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/orvane/integer_read.h"

namespace tool {

// A device found by identifier: the path as the library gives it, and the other listed files
// that carry the same identifier (which OrvanePath passes over).
struct FoundDevice {
    std::string path;
    std::vector<std::string> others;
};

// The identifiers that the lookup reads from files' "DeviceID", through the library's own
// integer reader (IntegerReader). Where no scratch file can be written it warns once and then
// tells only the identifiers written in ParseInt32's form.
class IdentifierReader {
public:
    // True with the file's identifier as the lookup reads it (-1 when absent or empty); false
    // when it cannot be told.
    bool Read(const std::string& path, int32_t& identifier);

private:
    IntegerReader integers_;
    bool plainOnly_ = false;
};

// The device with this identifier (OrvanePath). Warns on standard error when other files
// carry the same identifier, naming them and the one taken. Throws Failure, saying which
// folder was searched and why nothing came, when there is none or the folder query fails.
FoundDevice FindDevice(int32_t identifier);

// An argument that is an integer names a device by identifier, anything else a file path
// (write ./12 for a file called 12). Returns the file's path as the library is to take it;
// throws Failure when the file does not exist.
std::string ResolveDevice(const std::string& idOrPath);

} // namespace tool

#endif
