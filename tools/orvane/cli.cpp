#include "tools/orvane/cli.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace tool {

Arguments parseArguments(const std::vector<std::string>& words, const OptionSpec& options) {
    Arguments out;
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (optionsEnded || w.size() < 2 || w.compare(0, 2, "--") != 0) {
            if (!optionsEnded && w == "-h")
                out.help = true;
            else
                out.positional.push_back(w);
            continue;
        }
        if (w == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = w, value;
        const size_t eq = w.find('=');
        const bool inlineValue = eq != std::string::npos;
        if (inlineValue) {
            name = w.substr(0, eq);
            value = w.substr(eq + 1);
        }
        if (name == "--help" && !inlineValue) {
            out.help = true;
        } else if (options.withValue.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= words.size())
                    throw UsageError("option " + name + " needs a value");
                value = words[++i];
            }
            out.values[name] = value;
        } else if (options.flags.count(name) && !inlineValue) {
            out.flags.insert(name);
        } else {
            throw UsageError("unknown option " + w);
        }
    }
    return out;
}

bool looksLikeInteger(const std::string& text) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

int32_t parseInt32(const std::string& text, const char* what) {
    if (!looksLikeInteger(text))
        throw UsageError(std::string(what) + " is not a number: " + quoted(text));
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

std::string nativePath(const std::string& path) {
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

void requireFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(nativePath(path), ec);
    if (!std::filesystem::exists(status))
        throw Failure("no such file: " + path);
    if (!std::filesystem::is_regular_file(status))
        throw Failure("not a file: " + path);
}

std::string floatText(float value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char text[64];
    const float magnitude = std::fabs(value);
    // Plain decimals where they stay short, exponent form for the very large and small.
    const auto format = magnitude == 0 || (magnitude >= 1e-5f && magnitude < 1e16f)
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    const auto result = std::to_chars(text, text + sizeof text, value, format);
    return std::string(text, result.ptr);
}

std::string jsonString(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c >= 0x80) {
            // Latin-1: the byte is the code point, written in UTF-8.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string quoted(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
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
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace tool
