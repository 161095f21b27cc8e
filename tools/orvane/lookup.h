// Finding the device-information file that a command names.
#ifndef ORVANE_TOOL_LOOKUP_H
#define ORVANE_TOOL_LOOKUP_H

#include <cstdint>
#include <string>

namespace tool {

// The path of the device with this identifier (OrvanePath); throws Failure when there is none
// or the folder query fails.
std::string pathOfDevice(int32_t identifier);

// An argument that is an integer names a device by identifier, anything else a file path
// (write ./12 for a file called 12). Throws Failure when the file does not exist.
std::string resolveDevice(const std::string& idOrPath);

} // namespace tool

#endif
