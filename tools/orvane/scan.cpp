// orvane scan: reads INPUT with lsscanf under FORMAT and shows every field it stored. The
// format is walked once beforehand with the engine's grammar, to give each storing directive a
// destination of the type it writes.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/escapes.h"
#include "tools/orvane/json_text.h"
#include "tools/orvane/number_text.h"
#include "text/directive_grammar.h"
#include "text/ltext.h"

namespace tool {
namespace {

// Destinations one call can take; lsscanf receives them all and uses those it needs.
constexpr size_t kMaxFields = 32;

enum class Kind { kInt, kFloat, kDouble, kText, kChars };

struct Field {
    std::string directive;
    Kind kind = Kind::kInt;
    int32_t width = 0;
    int32_t intValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    std::vector<char> chars; // Text and Chars
};

// The directive at start as the error names it: what it holds up to its conversion character.
std::string RejectedDirective(const std::string& format, const char* start, const char* end) {
    const size_t offset = static_cast<size_t>(start - format.c_str());
    const size_t length = end < format.c_str() + format.size()
                              ? static_cast<size_t>(end - start) + 1
                              : format.size() - offset;
    return Quoted(format.substr(offset, length)) + " at byte " + std::to_string(offset) +
           " of the format";
}

// The storing directives of the format, in order. A directive the engine does not take (the
// call would end there without a word) is a Failure that names it.
std::vector<Field> SplitScanFormat(const std::string& format, size_t inputLength) {
    std::vector<Field> fields;
    const char* const end = format.c_str() + format.size();
    for (const char* f = format.c_str(); f < end;) {
        if (*f++ != '%')
            continue;
        const char* const start = f - 1;
        ScanDirective d;
        f = ParseScanDirective(f, d);
        Field field;
        field.width = d.width;
        switch (ScanFieldOf(d.conversion)) {
        case ScanField::kNotAConversion:
            throw Failure("lsscanf does not take the directive " +
                          RejectedDirective(format, start, f));
        case ScanField::kPercent:
            ++f;
            continue;
        case ScanField::kInteger:
            field.kind = Kind::kInt;
            break;
        case ScanField::kFloat:
            field.kind = d.longSize ? Kind::kDouble : Kind::kFloat;
            break;
        case ScanField::kText:
            field.kind = Kind::kText;
            break;
        case ScanField::kChars:
            field.kind = Kind::kChars;
            break;
        }
        if (d.conversion == '[') {
            ScanSetMembers set;
            if (!FindScanSetMembers(f, set))
                throw Failure("lsscanf does not take the unclosed set " +
                              RejectedDirective(format, start, end));
            f = set.end;
        }
        ++f;
        if (d.suppress)
            continue;
        field.directive = std::string(start, f);
        // No text field can take more characters than the input holds, whatever its width.
        if (field.kind == Kind::kText || field.kind == Kind::kChars)
            field.chars.assign(inputLength + 2, '\0');
        fields.push_back(std::move(field));
        if (fields.size() > kMaxFields)
            throw UsageError("at most " + std::to_string(kMaxFields) +
                             " storing directives are supported");
    }
    return fields;
}

void* Destination(Field& field) {
    switch (field.kind) {
    case Kind::kInt:
        return &field.intValue;
    case Kind::kFloat:
        return &field.floatValue;
    case Kind::kDouble:
        return &field.doubleValue;
    default:
        return field.chars.data();
    }
}

// The bytes a text or character field holds.
std::string StoredText(const Field& field, size_t inputLength) {
    if (field.kind == Kind::kText)
        return field.chars.data();
    // A counted character field holds exactly width characters (1 when none is given).
    size_t n = field.width > 0 ? static_cast<size_t>(field.width) : 1;
    if (n > inputLength)
        n = inputLength;
    return std::string(field.chars.data(), n);
}

std::string Shown(const Field& field, size_t inputLength) {
    switch (field.kind) {
    case Kind::kInt:
        return std::to_string(field.intValue);
    case Kind::kFloat:
        return FloatText(field.floatValue);
    case Kind::kDouble:
        return DoubleText(field.doubleValue);
    default:
        return Quoted(StoredText(field, inputLength));
    }
}

Json JsonValue(const Field& field, size_t inputLength) {
    switch (field.kind) {
    case Kind::kInt:
        return field.intValue;
    case Kind::kFloat:
        return FloatAsDouble(field.floatValue);
    case Kind::kDouble:
        return field.doubleValue;
    default:
        return JsonText(StoredText(field, inputLength));
    }
}

int Run(const std::string& inputArgument, const std::string& formatArgument, bool json) {
    const std::string input = Unescape(inputArgument, "the input");
    const std::string format = Unescape(formatArgument, "the format");
    std::vector<Field> fields = SplitScanFormat(format, input.size());

    void* d[kMaxFields] = {};
    for (size_t k = 0; k < fields.size(); ++k)
        d[k] = Destination(fields[static_cast<size_t>(k)]);
    const int32_t result =
        lsscanf(input.c_str(), format.c_str(), d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8],
                d[9], d[10], d[11], d[12], d[13], d[14], d[15], d[16], d[17], d[18], d[19], d[20],
                d[21], d[22], d[23], d[24], d[25], d[26], d[27], d[28], d[29], d[30], d[31]);
    if (result > 0 && static_cast<size_t>(result) > fields.size())
        throw Failure("lsscanf counted more fields than the format has");
    const size_t stored = result > 0 ? static_cast<size_t>(result) : 0;
    if (json) {
        Json list = Json::array();
        for (size_t k = 0; k < stored; ++k)
            list.push_back({{"directive", JsonText(fields[k].directive)},
                            {"value", JsonValue(fields[k], input.size())}});
        PrintJson({{"result", result}, {"fields", list}});
    } else if (result < 0) {
        std::printf("result: %d (the input ended before the first field)\n",
                    static_cast<int>(result));
    } else {
        std::printf("result: %d\n", static_cast<int>(result));
        for (size_t k = 0; k < stored; ++k)
            std::printf("%zu %s: %s\n", k + 1, Printable(fields[k].directive).c_str(),
                        Shown(fields[k], input.size()).c_str());
    }
    // Nothing found: the format asks for fields and none was stored.
    return stored == 0 && !fields.empty() ? kExitNone : kExitOk;
}

} // namespace

Command AddScanCommand(CLI::App& tool) {
    auto input = std::make_shared<std::string>();
    auto format = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    CLI::App* c = NewCommand(
        tool, "scan", "Reads INPUT with lsscanf and shows what it stored.",
        "Prints the result (the number of fields stored, or -1 when the input ended before\n"
        "the first field), then each stored field: its number, its directive and its value\n"
        "(texts in quotes, with escapes for control characters; other bytes read as in the\n"
        "JSON). Both INPUT and FORMAT know the escapes of 'orvane format', so \\t, \\n and\n"
        "\\xFF can be given. At most 32 storing directives. Exit status 1 when the format asks\n"
        "for fields and none was stored; a directive that lsscanf does not take is an error\n"
        "(exit status 2) that names it.\n\n"
        "--json: an object with \"result\" and \"fields\", each with its \"directive\" and\n"
        "\"value\" (a number, or a text: UTF-8, bytes that are not UTF-8 read as Windows-1252).");
    c->add_option("INPUT", *input, "The text to read")->required();
    c->add_option("FORMAT", *format, "The lsscanf format")->required();
    c->add_flag("--json", *json, "One JSON object instead of lines");
    return {c, [input, format, json] { return Run(*input, *format, *json); }};
}

} // namespace tool
