// orvane format: printf(1) through lsprintf. The format is cut into pieces of literal text and
// at most one directive each, and every piece is formatted by one lsprintf call with exactly
// the arguments its directive takes, converted to the type the directive reads. The engine
// keeps no state from one directive to the next but the output position, so the pieces
// together give what one call would.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/commands.h"
#include "tools/orvane/escapes.h"
#include "text/directive_grammar.h"
#include "text/ltext.h"

namespace tool {
namespace {

// Room a run of output may ask for before the tool declines it.
constexpr int64_t kMaxOutput = int64_t{64} << 20;

enum class Kind { kNone, kInt, kDouble, kText };

struct Piece {
    std::string format;    // literal text, then the directive if there is one
    std::string directive; // the directive's own text, from its '%'
    size_t offset = 0;     // where the directive begins in the whole format
    bool valid = true;     // false: the conversion character is not one of the engine's
    int stars = 0;
    int32_t star[2] = {0, 0};
    Kind kind = Kind::kNone;
    int32_t intValue = 0;
    double doubleValue = 0;
    std::string textValue;
    int64_t bound = 0; // most characters the piece can write
};

int32_t IntArgument(const std::string& text, char conversion) {
    if (conversion == 'c' && text.size() <= 1)
        return text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    if (text.size() >= 2 && (text[0] == '\'' || text[0] == '"'))
        return static_cast<unsigned char>(text[1]);
    const int64_t value = ParseInteger(text, "the argument", INT32_MIN, int64_t{UINT32_MAX});
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

double DoubleArgument(const std::string& text) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t')
        throw UsageError("not a number: " + Quoted(text));
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0')
        throw UsageError("not a number: " + Quoted(text));
    if (errno == ERANGE && std::isinf(value))
        throw UsageError("number out of the double range: " + text);
    return value;
}

class ArgumentList {
public:
    explicit ArgumentList(const std::vector<std::string>& args) : args_(args) {}
    bool Empty() const { return next_ == args_.size(); }
    size_t Left() const { return args_.size() - next_; }
    const std::string& Take(const std::string& directive) {
        if (Empty())
            throw UsageError("too few arguments: no argument left for " + Quoted(directive));
        return args_[next_++];
    }

private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
};

// Cuts the format into pieces and converts the arguments. Stops after a piece whose
// directive the engine rejects, since that call ends there.
std::vector<Piece> SplitFormat(const std::string& f, ArgumentList& args) {
    std::vector<Piece> pieces;
    size_t i = 0;
    while (i < f.size()) {
        Piece p;
        const size_t begin = i;
        while (i < f.size() && f[i] != '%')
            ++i;
        p.bound = static_cast<int64_t>(i - begin);
        if (i == f.size()) {
            p.format = f.substr(begin);
            pieces.push_back(p);
            break;
        }
        p.offset = i++;
        // The '*' arguments come first; a rejected directive takes them too, then drops them,
        // and may find none left.
        bool starMissing = false;
        FormatDirective d;
        const unsigned char* directive = reinterpret_cast<const unsigned char*>(f.c_str() + i);
        const unsigned char* conversion = ParseFormatDirective(directive, d, [&] {
            int32_t value = 0;
            if (args.Empty())
                starMissing = true;
            else
                value = IntArgument(args.Take(""), 'd'); // never empty here
            p.star[p.stars++] = value;
            return value;
        });
        i += static_cast<size_t>(conversion - directive) + (d.conversion != '\0' ? 1 : 0);
        p.format = f.substr(begin, i - begin);
        p.directive = f.substr(p.offset, i - p.offset);
        const FormatArgument argument = FormatArgumentOf(d.conversion);
        p.valid = argument != FormatArgument::kNotAConversion;
        if (!p.valid) {
            pieces.push_back(p);
            break;
        }
        if (starMissing)
            throw UsageError("too few arguments: no argument left for " + Quoted(p.directive));

        int64_t textLength = 0;
        switch (argument) {
        case FormatArgument::kInteger:
            p.kind = Kind::kInt;
            p.intValue = IntArgument(args.Take(p.directive), d.conversion);
            break;
        case FormatArgument::kDouble:
            p.kind = Kind::kDouble;
            p.doubleValue = DoubleArgument(args.Take(p.directive));
            break;
        case FormatArgument::kText:
            p.kind = Kind::kText;
            p.textValue = args.Take(p.directive);
            textLength = static_cast<int64_t>(p.textValue.size());
            break;
        default: // '%'
            break;
        }
        p.bound += LongestField(d, textLength);
        pieces.push_back(p);
    }
    return pieces;
}

template <typename... Stars> int32_t FormatWith(char* out, const Piece& p, Stars... stars) {
    const char* f = p.format.c_str();
    switch (p.kind) {
    case Kind::kInt:
        return lsprintf(out, f, stars..., p.intValue);
    case Kind::kDouble:
        return lsprintf(out, f, stars..., p.doubleValue);
    case Kind::kText:
        return lsprintf(out, f, stars..., p.textValue.c_str());
    default:
        return lsprintf(out, f, stars...);
    }
}

int32_t FormatPiece(char* out, const Piece& p) {
    switch (p.stars) {
    case 0:
        return FormatWith(out, p);
    case 1:
        return FormatWith(out, p, p.star[0]);
    default:
        return FormatWith(out, p, p.star[0], p.star[1]);
    }
}

int Run(const std::string& formatArgument, const std::vector<std::string>& values) {
    bool stopped = false;
    const std::string format = Unescape(formatArgument, "the format", &stopped);
    ArgumentList list(values);
    const std::vector<Piece> pieces = SplitFormat(format, list);

    int64_t total = 1;
    for (const Piece& p : pieces)
        total += p.bound;
    if (total > kMaxOutput)
        throw UsageError("the widths and precisions ask for more than 64 MiB of output");
    // Arguments after a \c are never asked for, as with printf(1).
    if (!stopped && (pieces.empty() || pieces.back().valid)) {
        if (!list.Empty())
            throw UsageError("too many arguments: " + std::to_string(list.Left()) +
                             " left over after the format");
    }

    // A guard region behind the computed room shows at once if a call wrote past it.
    constexpr size_t kGuard = 64;
    std::vector<char> buffer(static_cast<size_t>(total) + kGuard, '\x5A');
    size_t length = 0;
    for (const Piece& p : pieces) {
        const int32_t n = FormatPiece(buffer.data() + length, p);
        for (size_t g = static_cast<size_t>(total); g < buffer.size(); ++g)
            if (buffer[g] != '\x5A')
                throw Failure("lsprintf wrote past the room its directive needs: " +
                              Quoted(p.directive));
        if (n < 0) {
            throw Failure("lsprintf rejected the directive " + Quoted(p.directive) + " at byte " +
                          std::to_string(p.offset) + " of the format");
        }
        length += static_cast<size_t>(n);
    }
    std::fwrite(buffer.data(), 1, length, stdout);
    return kExitOk;
}

} // namespace

Command AddFormatCommand(CLI::App& tool) {
    auto format = std::make_shared<std::string>();
    auto values = std::make_shared<std::vector<std::string>>();
    CLI::App* c = NewCommand(
        tool, "format",
        "Formats the arguments with lsprintf, as printf(1) does with its own engine.",
        "The directives are lsprintf's own (ltext.h): the '0' flag comes after the others,\n"
        "a sign or prefix counts against the precision, exponents have three digits.\n"
        "Each argument goes to the directive that takes it, in order, converted to the type\n"
        "that directive reads: a 32-bit integer for d u o x X c and for each '*' (read as\n"
        "every command reads integers: decimal, 0x hexadecimal, 0o octal, 0b binary, so that\n"
        "unlike printf(1) 010 is ten; from -2147483648 to 4294967295; 'A or \"A gives the\n"
        "character's code; for c a single character is itself), a double for e E f g G, a\n"
        "text for s. The format knows \\n \\t \\\\ \\NNN \\xHH and the other escapes of\n"
        "printf(1); \\c ends the output there; no line feed is added. Too few or too many\n"
        "arguments are usage errors; a directive that lsprintf rejects (it returns -1) is an\n"
        "error too (exit status 2).");
    c->add_option("FORMAT", *format, "The format, with printf(1) escapes")->required();
    c->add_option("ARGS", *values, "One argument for each directive and '*'");
    // Words after the format such as -5 or -x are its arguments, not options; the first lone
    // "--" still only ends the options, also when it comes after the format.
    c->positionals_at_end();
    return {c, [c, format, values] {
                std::vector<std::string> arguments = *values;
                const std::vector<std::string> before = c->remaining();
                const auto mark = std::find(arguments.begin(), arguments.end(), "--");
                if (std::find(before.begin(), before.end(), "--") == before.end() &&
                    mark != arguments.end())
                    arguments.erase(mark);
                return Run(*format, arguments);
            }};
}

} // namespace tool
