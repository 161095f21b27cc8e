// Fixed, seeded input sets: a few thousand values each, so that branch prediction cannot learn
// one input and flatter anyone.
#ifndef ORVANE_BENCH_INPUTS_H
#define ORVANE_BENCH_INPUTS_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace bench {

constexpr size_t kCount = 4096; // a power of two, so the index wraps with a mask

inline std::mt19937_64& rng() {
    static std::mt19937_64 engine(20261223);
    return engine;
}

// Integers of mixed magnitudes: the number of digits is uniform, then the value within it.
inline const std::vector<int32_t>& integers() {
    static const std::vector<int32_t> values = [] {
        std::vector<int32_t> v;
        std::uniform_int_distribution<int> digits(1, 10), sign(0, 3);
        for (size_t i = 0; i < kCount; ++i) {
            const int d = digits(rng());
            const int64_t hi = d == 10 ? 2147483647 : static_cast<int64_t>(std::pow(10, d)) - 1;
            const int64_t lo = d == 1 ? 0 : static_cast<int64_t>(std::pow(10, d - 1));
            int64_t x = std::uniform_int_distribution<int64_t>(lo, hi)(rng());
            v.push_back(static_cast<int32_t>(sign(rng()) == 0 ? -x : x));
        }
        return v;
    }();
    return values;
}

// Doubles from 1e-10 to 1e15, log-uniform, a quarter of them negative.
inline const std::vector<double>& doubles() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        std::uniform_real_distribution<double> exponent(-10.0, 15.0);
        std::uniform_int_distribution<int> sign(0, 3);
        for (size_t i = 0; i < kCount; ++i) {
            const double x = std::pow(10.0, exponent(rng()));
            v.push_back(sign(rng()) == 0 ? -x : x);
        }
        return v;
    }();
    return values;
}

// Numbers as device-information files write them.
inline const std::vector<std::string>& number_texts() {
    static const std::vector<std::string> values = [] {
        std::vector<std::string> v;
        std::uniform_int_distribution<int> form(0, 4), small(0, 99999);
        char text[64];
        for (size_t i = 0; i < kCount; ++i) {
            const int n = small(rng());
            switch (form(rng())) {
            case 0:
                std::snprintf(text, sizeof text, "0.%04d", n % 10000);
                break;
            case 1:
                std::snprintf(text, sizeof text, "%de-%d", n % 10, 3 + n % 9);
                break;
            case 2:
                std::snprintf(text, sizeof text, "%d.%03d", n, n % 1000);
                break;
            case 3:
                std::snprintf(text, sizeof text, "-%d.%d", n % 100, n % 10);
                break;
            default:
                std::snprintf(text, sizeof text, "%d", n);
                break;
            }
            v.emplace_back(text);
        }
        return v;
    }();
    return values;
}

inline const std::vector<std::string>& integer_texts() {
    static const std::vector<std::string> values = [] {
        std::vector<std::string> v;
        for (int32_t x : integers())
            v.push_back(std::to_string(x));
        return v;
    }();
    return values;
}

// Lines of "%d %f %s" style: an integer, a number and a word.
inline const std::vector<std::string>& scan_lines() {
    static const std::vector<std::string> values = [] {
        static const char* words[] = {"IRange0", "MaxCurrent", "DeviceName", "ok", "Vsense"};
        std::vector<std::string> v;
        std::uniform_int_distribution<int> word(0, 4);
        char text[128];
        for (size_t i = 0; i < kCount; ++i) {
            std::snprintf(text, sizeof text, "%d %.6g %s", integers()[i] / 1000, doubles()[i] / 1e5,
                          words[word(rng())]);
            v.emplace_back(text);
        }
        return v;
    }();
    return values;
}

} // namespace bench

#endif
