// Finding the device-information file that a command names.
#ifndef ORVANE_TOOL_LOOKUP_H
#define ORVANE_TOOL_LOOKUP_H

#include <cstdint>
#include <string>
#include <vector>

namespace tool {

// A device found by identifier: the path as the library gives it, and the other listed files
// that carry the same identifier (which OrvanePath passes over).
struct FoundDevice {
    std::string path;
    std::vector<std::string> others;
};

// The identifier of a file as far as the tool can tell it without the platform's integer
// reader: -1 for an absent or empty "DeviceID", its value when the text is a plain integer
// (ParseInt32's form); false for any other form, which the tool then does not compare.
bool PlainIdentifier(const std::string& path, int32_t& identifier);

// The device with this identifier (OrvanePath). Warns on standard error when other files
// carry the same identifier, naming them and the one taken. Throws Failure, saying which
// folder was searched and why nothing came, when there is none or the folder query fails.
FoundDevice FindDevice(int32_t identifier);

// An argument that is an integer names a device by identifier, anything else a file path
// (write ./12 for a file called 12). Throws Failure when the file does not exist.
std::string ResolveDevice(const std::string& idOrPath);

} // namespace tool

#endif
