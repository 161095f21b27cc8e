#include "tools/orvane/file_check.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "tools/orvane/cli.h"
#include "tools/orvane/stored_value.h"

namespace tool {
namespace {

constexpr size_t kBytesLooked = 64 * 1024;

bool IsTextByte(unsigned char c) {
    // Bytes from 0x80 up pass, so text in any 8-bit encoding is accepted.
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

// The byte order marks of UTF-16, either way round.
bool IsUtf16(unsigned char first, unsigned char second) {
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

} // namespace

// True when the library finds at least one key of [DeviceInfo].
bool HasDeviceInfoKey(const std::string& path) {
    for (const char* key :
         {"DeviceName", "Type", "NumIRanges", "MaxCurrent", "MaxVoltage", "DeviceID"})
        if (StoredValue(path, "DeviceInfo", key))
            return true;
    return false;
}

std::string NotTextReason(const std::string& path) {
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file)
        return "";
    std::vector<char> bytes(kBytesLooked);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const size_t n = static_cast<size_t>(file.gcount());
    if (n == 0)
        return "";
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (n >= 2 && IsUtf16(at(0), at(1)))
        return "it is UTF-16 text, which the profile functions read as 8-bit bytes";
    for (size_t i = 0; i < n; ++i) {
        if (!IsTextByte(at(i))) {
            char what[96];
            std::snprintf(what, sizeof what, "it holds the byte 0x%02X at offset %zu", at(i), i);
            return what;
        }
    }
    return "";
}

std::string UnreadableTextReason(const std::string& path) {
#ifdef _WIN32
    // The platform's profile functions read and write UTF-16 files as text.
    std::ifstream file(NativePath(path), std::ios::binary);
    char head[2] = {0, 0};
    if (file.read(head, 2) &&
        IsUtf16(static_cast<unsigned char>(head[0]), static_cast<unsigned char>(head[1])))
        return "";
#endif
    return NotTextReason(path);
}

std::string NotTextSentence(const std::string& path) {
    const std::string reason = UnreadableTextReason(path);
    return reason.empty() ? ""
                          : Printable(NativePath(path)) + " is not a text file (" + reason + ")";
}

void WarnUnlessText(const std::string& path) {
    const std::string sentence = NotTextSentence(path);
    if (!sentence.empty())
        Warn(sentence);
}

void WarnUnlessDeviceFile(const std::string& path) {
    std::error_code ec;
    const std::string notText = NotTextSentence(path);
    if (std::filesystem::file_size(NativePath(path), ec) == 0 && !ec)
        Warn(Printable(NativePath(path)) + " is empty: the values are the defaults");
    else if (!notText.empty())
        Warn(notText);
    else if (!HasDeviceInfoKey(path))
        Warn(Printable(NativePath(path)) +
             " has no [DeviceInfo] section with any of its keys: the values are the defaults");
}

} // namespace tool
