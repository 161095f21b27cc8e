#include "tools/orvane/cli.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tool {

bool LooksLikeInteger(const std::string& text) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

int32_t ParseInt32(const std::string& text, const char* what) {
    if (!LooksLikeInteger(text))
        throw UsageError(std::string(what) + " is not a number: " + Quoted(text));
    int64_t value = 0;
    const bool negative = text[0] == '-';
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL)
            break;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        throw UsageError(std::string(what) + " is out of the 32-bit range: " + text);
    return static_cast<int32_t>(value);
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

void RequireFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(NativePath(path), ec);
    if (!std::filesystem::exists(status))
        throw Failure("no such file: " + Printable(path));
    if (!std::filesystem::is_regular_file(status))
        throw Failure("not a file: " + Printable(path));
}

std::string Quoted(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F || c >= 0x80) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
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
