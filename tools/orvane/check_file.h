// orvane check of one device file: every place where what the library reads from it differs
// from what the file seems to say.
#ifndef ORVANE_TOOL_CHECK_FILE_H
#define ORVANE_TOOL_CHECK_FILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/orvane/findings.h"
#include "tools/orvane/integer_read.h"

namespace tool {

struct FileReport {
    std::vector<Finding> findings; // in line order
    // The DeviceID line with a value and the identifier the lookup reads from it.
    bool hasIdentifier = false;
    int32_t identifier = -1;
    uint32_t identifierLine = 0;
};

// Checks the file at path (as the library takes it), which exists and is not a folder.
FileReport CheckDeviceFile(const std::string& path, IntegerReader& integers);

} // namespace tool

#endif
