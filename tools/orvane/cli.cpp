#include "tools/orvane/cli.h"

#include "tools/orvane/json_text.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tool {

namespace {

// The digits of text after its sign and prefix, and their base; false for any other form.
bool SplitInteger(const std::string& text, size_t& digits, int& base) {
    size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    base = 10;
    if (text.size() > i + 1 && text[i] == '0') {
        const char prefix = text[i + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    digits = i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (DigitValue(text[i]) >= base)
            return false;
    return true;
}

} // namespace

bool LooksLikeInteger(const std::string& text) {
    size_t digits = 0;
    int base = 10;
    return SplitInteger(text, digits, base);
}

int64_t ParseInteger(const std::string& text, const char* what, int64_t min, int64_t max) {
    size_t i = 0;
    int base = 10;
    if (!SplitInteger(text, i, base))
        throw UsageError(std::string(what) + " is not an integer: " + Quoted(text));
    // Past 2^40 the value is out of every range asked for; stop before it could overflow.
    int64_t value = 0;
    for (; i < text.size() && value <= (int64_t{1} << 40); ++i)
        value = value * base + DigitValue(text[i]);
    if (text[0] == '-')
        value = -value;
    if (value < min || value > max)
        throw UsageError(std::string(what) + " is out of its range, " + std::to_string(min) +
                         " to " + std::to_string(max) + ": " + text);
    return value;
}

int32_t ParseInt32(const std::string& text, const char* what) {
    return static_cast<int32_t>(ParseInteger(text, what, INT32_MIN, INT32_MAX));
}

std::string FilePathForLibrary(const std::string& path) {
#ifdef _WIN32
    if (!path.empty() && path.find_first_of("\\/:") == std::string::npos)
        return ".\\" + path;
#endif
    return path;
}

std::string NativePath(const std::string& path) {
#ifdef _WIN32
    return path;
#else
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
#endif
}

std::string ExistingFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(NativePath(path), ec);
    if (!std::filesystem::exists(status))
        throw Failure("no such file: " + Printable(path));
    if (!std::filesystem::is_regular_file(status))
        throw Failure("not a file: " + Printable(path));
    return FilePathForLibrary(path);
}

std::string Quoted(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '"':
            escaped += "\\\"";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            escaped += c;
        }
    }
    // The other control characters as \xHH; other bytes read as the JSON reads them.
    return "\"" + ShownText(escaped) + "\"";
}

std::string Printable(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string StatusText(uint32_t status) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status));
    return code;
}

void Warn(const std::string& text) {
    std::fprintf(stderr, "orvane: warning: %s\n", text.c_str());
}

void Note(const std::string& text) {
    std::fprintf(stderr, "orvane: note: %s\n", text.c_str());
}

} // namespace tool
