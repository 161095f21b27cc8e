// Backslash escapes in command-line texts, as printf(1) reads them in its format.
#ifndef ORVANE_TOOL_ESCAPES_H
#define ORVANE_TOOL_ESCAPES_H

#include <string>

namespace tool {

// Replaces \\ \a \b \f \n \r \t \v, \NNN (one to three octal digits) and \xHH (one or two
// hexadecimal digits) by the bytes they stand for; any other backslash stays as it is. A
// resulting zero byte would end the text early, so it is a UsageError naming what. Given
// stopped, \c ends the text there, as printf(1)'s "no further output", and sets *stopped.
std::string Unescape(const std::string& text, const char* what, bool* stopped = nullptr);

} // namespace tool

#endif
