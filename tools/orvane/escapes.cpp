#include "tools/orvane/escapes.h"

#include "tools/orvane/cli.h"

namespace tool {

std::string Unescape(const std::string& text, const char* what, bool* stopped) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[i + 1];
        int value = -1;
        size_t used = 1; // characters after the backslash
        if (c == 'c' && stopped) {
            *stopped = true;
            return out;
        }
        switch (c) {
        case '\\':
            value = '\\';
            break;
        case 'a':
            value = '\a';
            break;
        case 'b':
            value = '\b';
            break;
        case 'f':
            value = '\f';
            break;
        case 'n':
            value = '\n';
            break;
        case 'r':
            value = '\r';
            break;
        case 't':
            value = '\t';
            break;
        case 'v':
            value = '\v';
            break;
        case 'x':
            if (i + 2 < text.size() && DigitValue(text[i + 2]) < 16) {
                value = DigitValue(text[i + 2]);
                used = 2;
                if (i + 3 < text.size() && DigitValue(text[i + 3]) < 16) {
                    value = value * 16 + DigitValue(text[i + 3]);
                    used = 3;
                }
            }
            break;
        default:
            if (c >= '0' && c <= '7') {
                value = 0;
                used = 0;
                while (used < 3 && i + 1 + used < text.size() && text[i + 1 + used] >= '0' &&
                       text[i + 1 + used] <= '7')
                    value = value * 8 + (text[i + 1 + used++] - '0');
                value &= 0xFF;
            }
        }
        if (value < 0) {
            out += '\\';
            continue;
        }
        if (value == 0)
            throw UsageError(std::string(what) + " cannot hold a zero byte");
        out += static_cast<char>(value);
        i += used;
    }
    return out;
}

} // namespace tool
