// What the tests and the fuzz targets share: guarded buffers for the library to write into, the
// bits of a double, a plain digit writer, and the sweep of every query of one device-information
// file. Free of any test framework, so that the fuzz targets use it too.
#ifndef ORVANE_TESTS_SUPPORT_H
#define ORVANE_TESTS_SUPPORT_H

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
    static constexpr size_t kGuardBytes = 64;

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
    // The text and its terminator within the `size` bytes, and nothing written beyond.
    bool WithinContract() const { return Text().size() < size_ && GuardIntact(); }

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

// What a sweep of every query asks for beside the path.
struct QueryArguments {
    int32_t range;        // of OrvaneMaxFreq
    const char* section;  // of OrvaneValue and OrvaneNumericValue
    const char* valueKey; // of OrvaneValue, and its default text
    const char* valueFallback;
    const char* numberKey; // of OrvaneNumericValue, and its default text
    const char* numberFallback;
    const char* message; // the name for OrvaneMessage
    size_t messageRoom;  // what the message's buffer holds by the contract
};

// The texts that a sweep read.
struct QueryAnswers {
    std::string name, value, message;
};

// Every query of one file, each finding handed to check(ok, what): every status 0, every
// text and its terminator within what its buffer holds by the contract and nothing written
// beyond, every number finite. Check is a test framework's assertion or a fuzz target's abort.
template <typename Check>
QueryAnswers QueryEverything(const char* path, const QueryArguments& q, Check check) {
    QueryAnswers answers;
    Guarded name(128);
    check(OrvaneDeviceName(path, name.Data()) == ORVANE_OK, "OrvaneDeviceName status");
    check(name.WithinContract(), "OrvaneDeviceName within 128 bytes");
    answers.name = name.Text();

    int32_t n = 0;
    check(OrvaneType(path, &n) == ORVANE_OK, "OrvaneType status");
    check(OrvaneNumberIRanges(path, &n) == ORVANE_OK, "OrvaneNumberIRanges status");
    float x = 0;
    check(OrvaneMaxCurrent(path, &x) == ORVANE_OK, "OrvaneMaxCurrent status");
    check(std::isfinite(x), "OrvaneMaxCurrent finite");
    check(OrvaneMaxVoltage(path, &x) == ORVANE_OK, "OrvaneMaxVoltage status");
    check(std::isfinite(x), "OrvaneMaxVoltage finite");
    check(OrvaneMaxFreq(path, q.range, &x) == ORVANE_OK, "OrvaneMaxFreq status");
    check(std::isfinite(x), "OrvaneMaxFreq finite");
    check(OrvaneNumericValue(path, q.section, q.numberKey, q.numberFallback, &x) == ORVANE_OK,
          "OrvaneNumericValue status");
    check(std::isfinite(x), "OrvaneNumericValue finite");

    Guarded value(256);
    check(OrvaneValue(path, q.section, q.valueKey, q.valueFallback, value.Data()) == ORVANE_OK,
          "OrvaneValue status");
    check(value.WithinContract(), "OrvaneValue within 256 bytes");
    answers.value = value.Text();

    Guarded message(q.messageRoom);
    check(OrvaneMessage(path, q.message, message.Data()) == ORVANE_OK, "OrvaneMessage status");
    check(message.WithinContract(), "OrvaneMessage within its room");
    answers.message = message.Text();
    return answers;
}

#endif
