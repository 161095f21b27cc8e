#include "tools/orvane/integer_read.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "device_info/device_info.h"
#include "tools/orvane/cli.h"
#include "tools/orvane/stored_value.h"

namespace tool {

IntegerReader::~IntegerReader() {
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

int32_t IntegerReader::Read(const std::string& rawValue, int32_t defaultValue) {
    // The value goes, byte for byte, into a file of its own as [DeviceInfo] Type, which
    // OrvaneType reads with the same integer reader as every other integer key: what comes
    // back is the library's reading, not a second copy of its rules.
    if (folder_.empty()) {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        std::random_device random;
        for (int attempt = 0; attempt < 16 && folder_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                temp / ("orvane-check-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, ec))
                folder_ = candidate.string();
        }
        if (folder_.empty())
            throw Failure("cannot make a scratch folder in " + Printable(temp.string()));
    }
    // A new name for every value: the platform's reader may cache a file it has read.
    const std::string path =
        (std::filesystem::path(folder_) / (std::to_string(++files_) + ".ini")).string();
    {
        std::ofstream file(path, std::ios::binary);
        file << "[DeviceInfo]\r\nType=" << rawValue << "\r\n";
        if (!file.flush())
            throw Failure("cannot write the scratch file " + Printable(path));
    }
    int32_t value = defaultValue;
    // An empty text reads as the default, which for Type is not the caller's.
    if (!StoredValue(path, "DeviceInfo", "Type").value_or("").empty())
        OrvaneType(path.c_str(), &value);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return value;
}

} // namespace tool
