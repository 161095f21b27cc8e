#include "tools/orvane/findings.h"

#include "tools/orvane/cli.h"
#include "tools/orvane/json_text.h"

namespace tool {
namespace {

const char* SeverityName(Severity severity) {
    return severity == Severity::kError ? "error" : "warning";
}

size_t Count(const std::vector<Finding>& findings, Severity severity) {
    size_t n = 0;
    for (const Finding& f : findings)
        n += f.severity == severity ? 1 : 0;
    return n;
}

std::string Counted(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

std::string FindingLine(const Finding& f) {
    std::string place = Printable(NativePath(f.path));
    if (f.line != 0)
        place += ":" + std::to_string(f.line);
    return place + ": " + SeverityName(f.severity) + ": " + ShownText(f.says) + "; " +
           ShownText(f.reads);
}

std::string FindingSummary(size_t files, const std::vector<Finding>& findings) {
    std::string text = Counted(files, "file") + " checked: ";
    if (findings.empty())
        return text + "no findings";
    return text + Counted(Count(findings, Severity::kError), "error") + ", " +
           Counted(Count(findings, Severity::kWarning), "warning");
}

void PrintFindingsJson(size_t files, const std::vector<Finding>& findings) {
    Json list = Json::array();
    for (const Finding& f : findings) {
        Json item = {{"path", JsonText(NativePath(f.path))},
                     {"libraryPath", JsonText(f.path)},
                     {"line", nullptr},
                     {"severity", SeverityName(f.severity)},
                     {"says", JsonText(f.says)},
                     {"reads", JsonText(f.reads)}};
        if (f.line != 0)
            item["line"] = f.line;
        list.push_back(item);
    }
    PrintJson({{"files", files},
               {"errors", Count(findings, Severity::kError)},
               {"warnings", Count(findings, Severity::kWarning)},
               {"findings", list}});
}

std::string Excerpt(const std::string& text) {
    constexpr size_t kShown = 40;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

} // namespace tool
