// Reading a whole message of a device-information file through the library.
#ifndef ORVANE_TOOL_MESSAGE_H
#define ORVANE_TOOL_MESSAGE_H

#include <string>

namespace tool {

// The message name of path, its lines joined by line feeds (OrvaneMessage, in a buffer sized
// for the most lines the library joins). False, with text empty, when the file has no count
// key for the message.
bool ReadMessage(const std::string& path, const std::string& name, std::string& text);

} // namespace tool

#endif
