// The tool's one encoding of the 8-bit texts that device files and arguments hold, for JSON
// and for tables alike.
#ifndef ORVANE_TOOL_JSON_TEXT_H
#define ORVANE_TOOL_JSON_TEXT_H

#include <string>

#include <nlohmann/json.hpp>

namespace tool {

// JSON values whose objects keep their members in the order they were added.
using Json = nlohmann::ordered_json;

// The text as UTF-8: every well-formed UTF-8 sequence stays as it is, and every other byte is
// read as Windows-1252, the code page device files are written in on Windows (the five bytes
// that code page leaves undefined become the control characters of the same number).
std::string Utf8Text(const std::string& bytes);

// Utf8Text for tables: every control character (C0, DEL and U+0080 to U+009F, which terminals
// may obey) is written as \xHH of the bytes that hold it, so that a file's bytes cannot drive
// the terminal; everything else reads as in the JSON.
std::string ShownText(const std::string& bytes);

// A JSON string of Utf8Text(bytes).
inline Json JsonText(const std::string& bytes) {
    return Utf8Text(bytes);
}

// Writes the value on standard output, indented by two spaces, with a line feed after it;
// floating-point numbers read as DoubleText writes them, the tables' text.
void PrintJson(const Json& value);

} // namespace tool

#endif
