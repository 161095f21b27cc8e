#include "tools/orvane/check_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "base/characters.h"
#include "device_info/device_info.h"
#include "text/latof_read.h"
#include "text/ltext.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/file_check.h"
#include "tools/orvane/number_text.h"
#include "tools/orvane/profile_layout.h"
#include "tools/orvane/stored_value.h"

namespace tool {
namespace {

const char kDeviceInfo[] = "DeviceInfo";
const char kDeviceStrings[] = "DeviceStrings";
const char kRangePrefix[] = "IRange";
const char kRangeKey[] = "RangeMaxFreq";
const char kCountSuffix[] = "StringCount";
const char kLineInfix[] = "String";
// Longest text of the numeric read, and of the name and the other texts.
constexpr size_t kNumberChars = 15;
constexpr size_t kNameChars = 127;
constexpr size_t kTextChars = 255;

// What a file's line says, for a finding: the line itself, cut for the eye.
std::string Says(const LayoutLine& line) {
    return Excerpt(line.text);
}

// A text of the file in quotes, its own quotes and backslashes escaped so that it reads back.
std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : Excerpt(text)) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// True when the reader's text is the whole value of the line: the same bytes, or the same
// within the one pair of quotes that the reader removes.
bool IsWholeValue(const std::string& raw, const std::string& read) {
    if (raw == read)
        return true;
    return raw.size() == read.size() + 2 && (raw.front() == '"' || raw.front() == '\'') &&
           raw.back() == raw.front() && raw.compare(1, read.size(), read) == 0;
}

// True when text is the decimal form of value, as a reader of the file would take it to say.
bool SaysInteger(const std::string& text, int32_t value) {
    return text == std::to_string(value);
}

// "ranges 4 to 9", "range 4".
std::string Span(const char* what, int64_t from, int64_t to) {
    if (from == to)
        return std::string(what) + " " + std::to_string(from);
    return std::string(what) + "s " + std::to_string(from) + " to " + std::to_string(to);
}

// What follows the first prefixLength characters of name, when that is digits or '-' and
// digits: "IRange3" after the 6 of "IRange" gives "3". False for any other rest.
bool IndexAfter(const std::string& name, size_t prefixLength, std::string& index) {
    if (name.size() <= prefixLength)
        return false;
    index = name.substr(prefixLength);
    return std::all_of(index.begin(), index.end(),
                       [](char c) { return IsDecimalDigit(static_cast<unsigned char>(c)); }) ||
           (index[0] == '-' && LooksLikeInteger(index));
}

// The number of an index text when it is the form the library composes (no leading zeros, a
// '-' only before a nonzero number, within 32 bits); nothing for any other form.
std::optional<int32_t> ComposedIndex(const std::string& index) {
    if (index.size() > 11)
        return std::nullopt;
    try {
        const int32_t n = ParseInt32(index, "index");
        if (SaysInteger(index, n))
            return n;
    } catch (const UsageError&) {
    }
    return std::nullopt;
}

class FileChecker {
public:
    FileChecker(const std::string& path, IntegerReader& integers)
        : path_(path), integers_(integers) {}

    FileReport Run();

private:
    void Add(uint32_t line, Severity severity, const std::string& says, const std::string& reads) {
        report_.findings.push_back({path_, line, severity, says, reads});
    }

    bool CheckWholeFile();
    void CheckLines();
    void CheckDeviceInfo();
    void CheckIdentifier(const LayoutLine* header);
    void CheckRanges(const LayoutLine* countLine, int32_t count);
    void CheckMessages();
    void CheckMessage(const LayoutLine& countLine, const std::string& name,
                      const std::vector<const LayoutLine*>& lines);
    void CheckValue(const LayoutSection& section, const LayoutLine& line);
    void CheckText(const LayoutSection& section, const LayoutLine& line);
    void CheckNumber(const LayoutSection& section, const LayoutLine& line);
    void CheckMagnitude(const LayoutLine& line, const std::string& text, const char* end,
                        float read);
    void CheckInteger(const LayoutLine& line, int32_t read, const char* who);

    // The value the library reads for a key, or nothing when it finds none.
    std::optional<std::string> Stored(const std::string& section, const std::string& key) const {
        return StoredValue(path_, section, key);
    }

    std::string path_;
    IntegerReader& integers_;
    std::string bytes_;
    ProfileLayout layout_;
    FileReport report_;
};

FileReport FileChecker::Run() {
    if (CheckWholeFile()) {
        layout_ = ReadLayout(bytes_);
        CheckLines();
        CheckDeviceInfo();
        CheckMessages();
    }
    std::stable_sort(report_.findings.begin(), report_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(report_);
}

// The file as a whole. Returns false when nothing in it is read at all.
bool FileChecker::CheckWholeFile() {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(NativePath(path_), ec);
    if (!ec && size > ORVANE_DEVICE_FILE_MAX_BYTES) {
        Add(1, Severity::kError,
            "a file of " + std::to_string(size) + " bytes, over the " +
                std::to_string(ORVANE_DEVICE_FILE_MAX_BYTES) + " bytes of a device file",
            "the library reads none of it: every value is its default");
        return false;
    }
    std::ifstream file(NativePath(path_), std::ios::binary);
    if (!file) {
        Add(1, Severity::kError, "a file that cannot be read",
            "the host reads the defaults, as for a missing file");
        return false;
    }
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (bytes_.empty()) {
        Add(1, Severity::kError, "an empty file", "the host reads the defaults");
        return false;
    }
    const std::string reason = NotTextReason(path_);
    if (!reason.empty() && UnreadableTextReason(path_).empty()) {
        // UTF-16, which the platform's own reader takes as text: its lines are no bytes that
        // the scanner could point at.
        Add(1, Severity::kWarning, "a UTF-16 file",
            "the platform's reader takes it as text, the library's Linux build as 8-bit bytes; "
            "its lines are not checked");
        return false;
    }
    const bool read = HasDeviceInfoKey(path_);
    if (!reason.empty())
        Add(1, read ? Severity::kWarning : Severity::kError, "not a text file: " + reason,
            read ? "the host reads its bytes as 8-bit text"
                 : "the host finds no value of [DeviceInfo]: every value is its default");
    return reason.empty() || read;
}

// What the reader passes over, line by line.
void FileChecker::CheckLines() {
    for (size_t i : layout_.beforeFirstHeader)
        Add(layout_.lines[i].number, Severity::kWarning,
            Says(layout_.lines[i]) + " before the first section",
            "no query reads it: the library reads keys of named sections only");
    for (const LayoutSection& section : layout_.sections) {
        const LayoutLine& header = layout_.lines[section.line];
        if (header.textAfterHeader)
            Add(header.number, Severity::kWarning, "text after ']' in " + Quote(header.text),
                "the reader ignores it: the section is [" + header.name + "]");
        if (!section.first) {
            const LayoutSection& first = layout_.sections[section.firstOfName];
            Add(header.number, Severity::kWarning,
                "a second [" + header.name + "] (the first is on line " +
                    std::to_string(layout_.lines[first.line].number) + ")",
                "the reader searches only the first: " +
                    (section.keys.size() == 1 ? std::string("the one line of this one is")
                                              : "the " + std::to_string(section.keys.size()) +
                                                    " lines of this one are") +
                    " never read");
            continue;
        }
        for (size_t k : section.keys) {
            const LayoutLine& line = layout_.lines[k];
            if (!line.hasEquals) {
                Add(line.number, Severity::kWarning, "no '=' in " + Quote(line.text),
                    "the reader takes no value from it");
            } else if (!line.taken) {
                const LayoutLine& first = layout_.lines[line.firstOfName];
                const std::optional<std::string> read = Stored(section.name, line.name);
                Add(line.number, Severity::kWarning,
                    "a second " + Says(line) + " (the first is on line " +
                        std::to_string(first.number) + ")",
                    "the reader takes the first: " + (read ? Quote(*read) : "no value"));
            } else if (!Stored(section.name, line.name)) {
                // The platform's reader divides the file otherwise than the scanner does.
                Add(line.number, Severity::kError, Says(line), "the host finds no value there");
            } else {
                CheckValue(section, line);
            }
        }
    }
}

// One value that the reader takes, by what reads it.
void FileChecker::CheckValue(const LayoutSection& section, const LayoutLine& line) {
    std::string index;
    if (SameName(section.name, kDeviceInfo)) {
        if (SameName(line.name, "MaxCurrent") || SameName(line.name, "MaxVoltage"))
            return CheckNumber(section, line);
        if (SameName(line.name, "Type") || SameName(line.name, "NumIRanges") ||
            SameName(line.name, "DeviceID"))
            return; // read as integers in CheckDeviceInfo
    } else if (SameName(section.name.substr(0, sizeof kRangePrefix - 1), kRangePrefix) &&
               IndexAfter(section.name, sizeof kRangePrefix - 1, index) &&
               SameName(line.name, kRangeKey)) {
        return CheckNumber(section, line);
    }
    CheckText(section, line);
}

// A text read with the 255 characters of OrvaneValue and of message lines, or the 127 of
// OrvaneDeviceName.
void FileChecker::CheckText(const LayoutSection& section, const LayoutLine& line) {
    const bool isName = SameName(section.name, kDeviceInfo) && SameName(line.name, "DeviceName");
    std::string read;
    if (isName) {
        char name[kNameChars + 1];
        OrvaneDeviceName(path_.c_str(), name);
        read = name;
    } else {
        read = Stored(section.name, line.name).value_or("");
    }
    if (IsWholeValue(line.value, read))
        return;
    const size_t capacity = isName ? kNameChars : kTextChars;
    if (read.size() < capacity) // not cut: the platform reads the bytes otherwise
        Add(line.number, Severity::kError, Says(line), "the host reads " + Quote(read));
    else
        Add(line.number, Severity::kError,
            line.name + " of " + std::to_string(line.value.size()) + " characters",
            "the host reads its first " + std::to_string(capacity) + ": " + Quote(read));
}

// A number: the numeric read takes 15 characters and latof stops at the first that does not
// fit a number.
void FileChecker::CheckNumber(const LayoutSection& section, const LayoutLine& line) {
    const std::string text = Stored(section.name, line.name).value_or("");
    float read = 0;
    OrvaneNumericValue(path_.c_str(), section.name.c_str(), line.name.c_str(), "0.0", &read);
    const std::string host = "the host reads " + FloatText(read);
    DecimalParts parts;
    const char* end = ReadLatofNumber(text.c_str(), 1, parts);
    bool reported = true;
    if (parts.integerDigits == 0 && parts.fractionDigits == 0)
        Add(line.number, Severity::kError, Says(line) + ", not a number", host);
    else if (parts.exponentMark && !parts.exponentDigits)
        Add(line.number, Severity::kError, Says(line), host + ": the exponent has no digits");
    else if (*end != '\0')
        Add(line.number, Severity::kError, Says(line),
            host + ": the number ends before " + Quote(end));
    else
        reported = false;
    if (text.size() > kNumberChars && static_cast<float>(latof(text.c_str(), 1)) != read)
        Add(line.number, Severity::kError,
            line.name + " of " + std::to_string(text.size()) + " characters",
            host + ", from its first " + std::to_string(kNumberChars) + " " +
                Quote(text.substr(0, kNumberChars)));
    else if (!reported)
        CheckMagnitude(line, text, end, read);
}

// A whole number whose float the library's arithmetic makes otherwise than the number written:
// beyond the float range (1e39 reads as the largest float) or with an exponent past the 511
// that it counts (1e520 reads 1e8). The written number is the C library's reading, compared
// only where both readers take the same characters, and only beyond the library's rounding.
void FileChecker::CheckMagnitude(const LayoutLine& line, const std::string& text, const char* end,
                                 float read) {
    char* writtenEnd = nullptr;
    const double written = std::strtod(text.c_str(), &writtenEnd);
    if (writtenEnd != end)
        return;
    const float nearest = static_cast<float>(written);
    const double tolerance = 1e-6 * std::fabs(static_cast<double>(nearest));
    const bool tiny = std::fabs(nearest) < FLT_MIN && std::fabs(read) < FLT_MIN;
    if (tiny || (std::isfinite(nearest) &&
                 std::fabs(static_cast<double>(nearest) - static_cast<double>(read)) <= tolerance))
        return;
    Add(line.number, Severity::kError, Says(line),
        "the host reads " + FloatText(read) + ", not the number written");
}

// An integer key, of which the host gets read: a finding unless the text says that number.
void FileChecker::CheckInteger(const LayoutLine& line, int32_t read, const char* who) {
    if (line.hasEquals && !SaysInteger(line.value, read) &&
        !IsWholeValue(line.value, std::to_string(read)))
        Add(line.number, Severity::kError, Says(line) + ", not a decimal integer",
            std::string(who) + " reads " + std::to_string(read));
}

void FileChecker::CheckDeviceInfo() {
    const LayoutSection* section = FindSection(layout_, kDeviceInfo);
    if (section == nullptr) {
        Add(1, Severity::kError, "no [DeviceInfo] section",
            "the host reads the defaults (name Unknown, type 0, no ranges, maximum current and "
            "voltage 0) and the lookup the identifier -1");
        CheckRanges(nullptr, 0);
        return;
    }
    const LayoutLine& header = layout_.lines[section->line];
    if (!HasDeviceInfoKey(path_)) {
        Add(header.number, Severity::kError, "[DeviceInfo] holds none of its keys",
            "the host reads the defaults and the lookup the identifier -1");
        CheckRanges(nullptr, 0);
        return;
    }
    if (const LayoutLine* line = FindKey(layout_, kDeviceInfo, "Type")) {
        int32_t type = 0;
        OrvaneType(path_.c_str(), &type);
        CheckInteger(*line, type, "the host");
    }
    int32_t ranges = 0;
    OrvaneNumberIRanges(path_.c_str(), &ranges);
    const LayoutLine* rangesLine = FindKey(layout_, kDeviceInfo, "NumIRanges");
    if (rangesLine != nullptr)
        CheckInteger(*rangesLine, ranges, "the host");
    CheckRanges(rangesLine, ranges);
    CheckIdentifier(&header);
}

void FileChecker::CheckIdentifier(const LayoutLine* header) {
    const LayoutLine* line = FindKey(layout_, kDeviceInfo, "DeviceID");
    if (line == nullptr) {
        Add(header->number, Severity::kWarning, "no DeviceID in [DeviceInfo]",
            "the lookup reads the identifier -1: the file is found only as -1");
        return;
    }
    if (!line->hasEquals)
        return; // reported as a line without '='
    report_.identifier = integers_.Read(line->value, -1);
    report_.hasIdentifier = true;
    report_.identifierLine = line->number;
    CheckInteger(*line, report_.identifier, "the lookup");
}

// The sections [IRange0] to [IRange<count-1>] that the host reads for the ranges it is told
// of, against the range sections the file has.
void FileChecker::CheckRanges(const LayoutLine* countLine, int32_t count) {
    std::set<int32_t> present; // ranges whose section gives a maximum frequency
    const size_t prefix = sizeof kRangePrefix - 1;
    for (const LayoutSection& section : layout_.sections) {
        std::string index;
        if (!section.first || !SameName(section.name.substr(0, prefix), kRangePrefix) ||
            !IndexAfter(section.name, prefix, index))
            continue;
        const LayoutLine& header = layout_.lines[section.line];
        const std::optional<int32_t> range = ComposedIndex(index);
        if (!range) {
            Add(header.number, Severity::kWarning, "[" + header.name + "]",
                "no range reads this section: range n reads [IRange<n>], n without leading "
                "zeros");
            continue;
        }
        const bool counted = *range >= 0 && *range < count;
        if (!counted) {
            Add(header.number, Severity::kWarning,
                "[" + header.name + "] beyond NumIRanges=" + std::to_string(count),
                count > 0 ? "the host reads " + Span("range", 0, count - 1) + " only"
                          : std::string("the host reads no range"));
        } else if (!Stored(section.name, kRangeKey)) {
            Add(header.number, Severity::kError, "[" + header.name + "] without RangeMaxFreq",
                "the host reads the maximum frequency 0 for range " + std::to_string(*range));
            present.insert(*range); // reported here, not as a missing section
        } else {
            present.insert(*range);
        }
    }
    if (countLine == nullptr)
        return;
    // The ranges below the count that have no section, in runs.
    int64_t next = 0;
    auto missing = [&](int64_t from, int64_t to) {
        Add(countLine->number, Severity::kError,
            "NumIRanges=" + std::to_string(count) + ", but no section for " +
                Span("range", from, to),
            "the host reads the maximum frequency 0 for " + Span("range", from, to));
    };
    for (int32_t range : present) {
        if (range > next)
            missing(next, range - 1);
        next = static_cast<int64_t>(range) + 1;
    }
    if (next < count)
        missing(next, count - 1);
}

// The messages of [DeviceStrings]: each count key against the lines of its message.
void FileChecker::CheckMessages() {
    const LayoutSection* section = FindSection(layout_, kDeviceStrings);
    if (section == nullptr)
        return;
    const size_t countLength = sizeof kCountSuffix - 1;
    const size_t infixLength = sizeof kLineInfix - 1;
    std::map<std::string, const LayoutLine*> counts;                // by folded message name
    std::map<std::string, std::vector<const LayoutLine*>> lineKeys; // by folded message name
    for (size_t k : section->keys) {
        const LayoutLine& line = layout_.lines[k];
        if (!line.taken)
            continue;
        const std::string folded = FoldedName(line.name);
        if (folded.size() >= countLength &&
            SameName(folded.substr(folded.size() - countLength), kCountSuffix)) {
            counts[folded.substr(0, folded.size() - countLength)] = &line;
            continue;
        }
        // A line key: the message name, "String" and digits.
        const size_t at = folded.rfind(FoldedName(kLineInfix));
        std::string index;
        if (at != std::string::npos && IndexAfter(folded, at + infixLength, index) &&
            index[0] != '-')
            lineKeys[folded.substr(0, at)].push_back(&line);
    }
    for (const auto& [name, countLine] : counts)
        CheckMessage(*countLine, countLine->name.substr(0, name.size()), lineKeys[name]);
    for (const auto& [name, lines] : lineKeys) {
        if (counts.count(name) != 0 || lines.empty())
            continue;
        const std::string message = lines.front()->name.substr(0, name.size());
        Add(lines.front()->number, Severity::kWarning,
            Says(*lines.front()) + " without " + message + kCountSuffix,
            "the host reads no message " + Quote(message) + ": its lines are never joined");
    }
}

void FileChecker::CheckMessage(const LayoutLine& countLine, const std::string& name,
                               const std::vector<const LayoutLine*>& lines) {
    if (name.size() > ORVANE_MESSAGE_NAME_MAX) {
        Add(countLine.number, Severity::kError,
            "a message name of " + std::to_string(name.size()) + " characters",
            "the host reads no message of a name over " + std::to_string(ORVANE_MESSAGE_NAME_MAX) +
                " characters");
        return;
    }
    const int32_t count = countLine.hasEquals ? integers_.Read(countLine.value, 0) : 0;
    CheckInteger(countLine, count, "the host");
    int32_t joined = count < 0 ? 0 : count;
    if (count > ORVANE_MESSAGE_MAX_LINES) {
        joined = ORVANE_MESSAGE_MAX_LINES;
        Add(countLine.number, Severity::kError, Says(countLine),
            "the host joins at most " + std::to_string(ORVANE_MESSAGE_MAX_LINES) + " lines");
    }
    const std::string lineKey = name + kLineInfix;
    for (const LayoutLine* line : lines) {
        const std::optional<int32_t> index = ComposedIndex(line->name.substr(lineKey.size()));
        if (!index)
            Add(line->number, Severity::kWarning, Says(*line),
                "no line of the message reads this key: line n is " + lineKey +
                    "<n>, n without leading zeros");
        else if (*index >= joined)
            Add(line->number, Severity::kWarning,
                Says(*line) + " beyond " + countLine.name + "=" + std::to_string(count),
                joined > 0 ? "the host joins " + Span("line", 0, joined - 1) + " only"
                           : std::string("the host joins no line"));
    }
    // The lines below the count that the library finds no value for, in runs.
    int32_t from = -1;
    auto missing = [&](int32_t first, int32_t last) {
        Add(countLine.number, Severity::kError,
            Says(countLine) + ", but no " + lineKey + std::to_string(first) +
                (first == last ? "" : " to " + lineKey + std::to_string(last)),
            "the host joins an empty line in place of " + Span("line", first, last));
    };
    for (int32_t i = 0; i < joined; ++i) {
        const bool absent = !Stored(kDeviceStrings, lineKey + std::to_string(i));
        if (absent && from < 0)
            from = i;
        if (!absent && from >= 0) {
            missing(from, i - 1);
            from = -1;
        }
    }
    if (from >= 0)
        missing(from, joined - 1);
}

} // namespace

FileReport CheckDeviceFile(const std::string& path, IntegerReader& integers) {
    return FileChecker(path, integers).Run();
}

} // namespace tool
