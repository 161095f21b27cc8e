// Whether a key is in a file at all, as the library reads it.
#ifndef ORVANE_TOOL_STORED_VALUE_H
#define ORVANE_TOOL_STORED_VALUE_H

#include <optional>
#include <string>

namespace tool {

// The text of the key (OrvaneValue, at most 255 characters), or nothing when the library finds
// no value for it: a default that no value can equal comes back.
std::optional<std::string> StoredValue(const std::string& path, const std::string& section,
                                       const std::string& key);

} // namespace tool

#endif
