// Integers as the library's profile integer reader makes them of a value text, for the keys
// that no exported query reads as an integer (DeviceID, a message's StringCount).
#ifndef ORVANE_TOOL_INTEGER_READ_H
#define ORVANE_TOOL_INTEGER_READ_H

#include <cstdint>
#include <string>

namespace tool {

class IntegerReader {
public:
    IntegerReader() = default;
    IntegerReader(const IntegerReader&) = delete;
    IntegerReader& operator=(const IntegerReader&) = delete;
    // Removes the scratch files.
    ~IntegerReader();

    // The integer the reader makes of a value text exactly as a file holds it after the '='
    // (blanks and quotes included), or defaultValue when it reads no value there. Throws
    // Failure when no scratch file can be written.
    int32_t Read(const std::string& rawValue, int32_t defaultValue);

private:
    std::string folder_;
    unsigned files_ = 0;
};

} // namespace tool

#endif
