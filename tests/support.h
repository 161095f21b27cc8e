// What several test files share: guarded buffers for the library to write into, the bits of a
// double, a plain digit writer, and the sweep of every query of one device-information file.
#ifndef ORVANE_TESTS_SUPPORT_H
#define ORVANE_TESTS_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device_info/device_info.h"

// The byte that fills a guarded buffer until the library writes.
constexpr unsigned char kGuard = 0xA5;

// A caller's buffer of `size` bytes followed by kGuardBytes more, every byte `fill` until the
// library writes; the tests ask which bytes it left alone.
class Guarded {
public:
    static constexpr size_t kGuardBytes = 32;

    explicit Guarded(size_t size, unsigned char fill = kGuard)
        : bytes_(size + kGuardBytes, fill), size_(size), fill_(fill) {}

    char* Data() { return reinterpret_cast<char*>(bytes_.data()); }
    // The text up to its terminator, or every byte when there is none.
    std::string Text() const {
        size_t n = 0;
        while (n < bytes_.size() && bytes_[n] != 0)
            ++n;
        return std::string(reinterpret_cast<const char*>(bytes_.data()), n);
    }
    // The first byte from `from` on that was written, or std::string::npos.
    size_t FirstWrittenFrom(size_t from) const {
        for (size_t i = from; i < bytes_.size(); ++i)
            if (bytes_[i] != fill_)
                return i;
        return std::string::npos;
    }
    bool UntouchedFrom(size_t from) const { return FirstWrittenFrom(from) == std::string::npos; }
    // Nothing written beyond the `size` bytes.
    bool GuardIntact() const { return UntouchedFrom(size_); }
    // Nothing written after the text's terminator.
    bool UntouchedAfterText() const { return UntouchedFrom(Text().size() + 1); }

private:
    std::vector<unsigned char> bytes_;
    size_t size_;
    unsigned char fill_;
};

inline uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// v in the base with the given digit letters, most significant first; "0" for 0.
inline std::string Digits(uint32_t v, uint32_t base, const char* letters) {
    std::string text;
    do {
        text.insert(text.begin(), letters[v % base]);
        v /= base;
    } while (v != 0);
    return text;
}

// Every query of one file: all statuses 0, every buffer within its contract (a message of
// two lines), numbers finite. Gives the name and the "DeviceName" read as a value (with the
// default "fallback").
inline void QueryEverything(const std::string& path, std::string* name, std::string* value) {
    const char* p = path.c_str();
    Guarded nameBuffer(128 + 64);
    EXPECT_EQ(OrvaneDeviceName(p, nameBuffer.Data()), ORVANE_OK);
    EXPECT_TRUE(nameBuffer.UntouchedFrom(128));
    *name = nameBuffer.Text();
    EXPECT_LE(name->size(), 127u);

    int32_t n = 0;
    EXPECT_EQ(OrvaneType(p, &n), ORVANE_OK);
    EXPECT_EQ(OrvaneNumberIRanges(p, &n), ORVANE_OK);
    float x = 0;
    EXPECT_EQ(OrvaneMaxCurrent(p, &x), ORVANE_OK);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(OrvaneMaxVoltage(p, &x), ORVANE_OK);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(OrvaneMaxFreq(p, INT32_MIN, &x), ORVANE_OK);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(OrvaneNumericValue(p, "DeviceInfo", "MaxCurrent", "1e39", &x), ORVANE_OK);
    EXPECT_TRUE(std::isfinite(x));

    Guarded valueBuffer(256 + 64);
    EXPECT_EQ(OrvaneValue(p, "DeviceInfo", "DeviceName", "fallback", valueBuffer.Data()),
              ORVANE_OK);
    EXPECT_TRUE(valueBuffer.UntouchedFrom(256));
    *value = valueBuffer.Text();
    EXPECT_LE(value->size(), 255u);

    Guarded message(2 * 256 + 64);
    EXPECT_EQ(OrvaneMessage(p, "M", message.Data()), ORVANE_OK);
    EXPECT_TRUE(message.UntouchedFrom(2 * 256));
}

#endif
