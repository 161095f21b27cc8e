// The findings of orvane check: each a place in a file where what the host reads differs from
// what the file seems to say, printed in the compiler's form or as JSON.
#ifndef ORVANE_TOOL_FINDINGS_H
#define ORVANE_TOOL_FINDINGS_H

#include <cstdint>
#include <string>
#include <vector>

namespace tool {

// An error: the host reads a value other than the file's, or cannot reach the file. A warning:
// lines that the reader passes over, or a form that is read as written only by chance.
enum class Severity { kError, kWarning };

struct Finding {
    std::string path; // as the library has it
    uint32_t line;    // from 1; 0 for a folder, which has no lines
    Severity severity;
    std::string says;  // what the file says
    std::string reads; // what the host reads
};

// "path:line: severity: says; reads", with control bytes escaped.
std::string FindingLine(const Finding& finding);

// The summary: "5 files checked: 1 error, 2 warnings" or "... no findings".
std::string FindingSummary(size_t files, const std::vector<Finding>& findings);

// One JSON object: "files", "errors", "warnings" and "findings", an array of objects with the
// fields of Finding ("line" null for a folder).
void PrintFindingsJson(size_t files, const std::vector<Finding>& findings);

// A file's text for a finding: at most 40 characters, then "...".
std::string Excerpt(const std::string& text);

} // namespace tool

#endif
