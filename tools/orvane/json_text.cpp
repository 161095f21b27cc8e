#include "tools/orvane/json_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/orvane/number_text.h"

namespace tool {
namespace {

// Windows-1252 from 0x80 to 0x9F; 0xA0 to 0xFF are the code points of the same number.
const uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at text[i] of at least two bytes, or 0: no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
size_t SequenceLength(const std::string& text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = at(0);
    size_t length = 0;
    // Narrowed below for four lead bytes: E0 80 would begin an overlong form and ED A0 a
    // surrogate, F0 80 is overlong and F4 90 lies beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off by the end of the text gives 0 before any
    // byte past the end is read.
    if (i + length > text.size() || at(1) < low || at(1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (!IsContinuation(at(k)))
            return 0;
    return length;
}

// Writes at most three bytes, so the code point must not exceed 0xFFFF; the table's values and the
// bytes from 0xA0 up stay below that. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// \xHH for each of count bytes from bytes[i].
void AppendEscapes(std::string& out, const std::string& bytes, size_t i, size_t count) {
    static const char kHex[] = "0123456789abcdef";
    for (size_t k = i; k < i + count; ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
}

bool IsControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Utf8Text's conversion, with control characters kept or escaped.
std::string Encoded(const std::string& bytes, bool escapeControls) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t n = 1;
        uint32_t codePoint = c;
        if (c >= 0x80) {
            n = SequenceLength(bytes, i);
            if (n == 0) {
                n = 1;
                codePoint = c < 0xA0 ? kCp1252High[c - 0x80] : c;
            } else if (n == 2) {
                codePoint = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu);
            } else {
                codePoint = 0x800; // beyond the control characters; kept as it is
            }
        }
        if (escapeControls && IsControl(codePoint))
            AppendEscapes(out, bytes, i, n);
        else if (n > 1 || c < 0x80)
            out.append(bytes, i, n);
        else
            AppendUtf8(out, codePoint);
        i += n;
    }
    return out;
}

} // namespace

std::string Utf8Text(const std::string& bytes) {
    return Encoded(bytes, false);
}

std::string ShownText(const std::string& bytes) {
    return Encoded(bytes, true);
}

namespace {

void AppendIndent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

// The layout of nlohmann's dump(2), except that floating-point numbers are written with
// DoubleText, so that they read as the tables show them.
void AppendJson(std::string& out, const Json& value, int depth) {
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        if (value.empty()) {
            out += object ? "{}" : "[]";
            return;
        }
        out += object ? "{\n" : "[\n";
        size_t left = value.size();
        for (auto it = value.begin(); it != value.end(); ++it) {
            AppendIndent(out, depth + 1);
            if (object) {
                out += Json(it.key()).dump();
                out += ": ";
            }
            AppendJson(out, it.value(), depth + 1);
            out += --left ? ",\n" : "\n";
        }
        AppendIndent(out, depth);
        out += object ? '}' : ']';
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        out += std::isfinite(number) ? DoubleText(number) : "null";
    } else {
        out += value.dump();
    }
}

} // namespace

void PrintJson(const Json& value) {
    std::string text;
    AppendJson(text, value, 0);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace tool
