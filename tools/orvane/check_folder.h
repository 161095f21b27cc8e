// orvane check of a folder: its device files, and what the lookup by identifier makes of
// their names and identifiers.
#ifndef ORVANE_TOOL_CHECK_FOLDER_H
#define ORVANE_TOOL_CHECK_FOLDER_H

#include <cstddef>
#include <string>
#include <vector>

#include "tools/orvane/findings.h"
#include "tools/orvane/integer_read.h"

namespace tool {

// Checks the files of folder whose names match the lookup's pattern, in the platform's order,
// and the device files whose names do not; adds their findings to findings and returns how
// many files it checked. folder is empty for the shared data folder (then the winner of an
// identifier is what OrvanePath returns), else it ends with a separator.
size_t CheckFolder(const std::string& folder, IntegerReader& integers,
                   std::vector<Finding>& findings);

} // namespace tool

#endif
