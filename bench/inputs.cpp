// The benchmarks' input sets.
#include "bench/inputs.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <random>

namespace bench {
namespace {

// Each set draws from an engine of its own, so that a set is the same whichever sets a run
// builds first (a filtered run builds fewer).
std::mt19937_64 Engine(uint64_t set) {
    return std::mt19937_64(20261223 + set);
}

// The engine's output is the same everywhere, but the standard distributions and libm are not
// (libstdc++ takes other paths without 128-bit integers, pow differs in the last bit), so the
// draws below use plain integer and double operations only.

// A value from lo to hi (the bias of the remainder is far below what a benchmark notices).
int64_t Draw(std::mt19937_64& rng, int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(rng() % static_cast<uint64_t>(hi - lo + 1));
}

// A value from 0 up to 1, 53 random bits.
double DrawFraction(std::mt19937_64& rng) {
    return static_cast<double>(rng() >> 11) * 0x1p-53;
}

// 10 to the power f for 0 <= f < 1, as the series of exp(f ln 10).
double TenToThe(double f) {
    const double y = f * 2.302585092994045684;
    double term = 1, sum = 1;
    for (int n = 1; n < 40; ++n) {
        term = term * y / n;
        sum += term;
    }
    return sum;
}

// x times 10 to the power k, for -15 <= k <= 15: powers that are exact, divided by for negative k.
double TimesTenToThe(double x, int k) {
    double power = 1;
    for (int i = 0; i < (k < 0 ? -k : k); ++i)
        power *= 10;
    return k < 0 ? x / power : x * power;
}

} // namespace

const std::vector<int32_t>& Integers() {
    static const std::vector<int32_t> kValues = [] {
        std::vector<int32_t> v;
        std::mt19937_64 rng = Engine(1);
        for (size_t i = 0; i < kCount; ++i) {
            const int d = static_cast<int>(Draw(rng, 1, 10));
            const int64_t hi = d == 10 ? 2147483647 : static_cast<int64_t>(TimesTenToThe(1, d)) - 1;
            const int64_t lo = d == 1 ? 0 : static_cast<int64_t>(TimesTenToThe(1, d - 1));
            const int64_t x = Draw(rng, lo, hi);
            v.push_back(static_cast<int32_t>(Draw(rng, 0, 3) == 0 ? -x : x));
        }
        return v;
    }();
    return kValues;
}

const std::vector<double>& Doubles() {
    static const std::vector<double> kValues = [] {
        std::vector<double> v;
        std::mt19937_64 rng = Engine(2);
        for (size_t i = 0; i < kCount; ++i) {
            const double exponent = -10 + 25 * DrawFraction(rng);
            const double whole = std::floor(exponent);
            const double x = TimesTenToThe(TenToThe(exponent - whole), static_cast<int>(whole));
            v.push_back(Draw(rng, 0, 3) == 0 ? -x : x);
        }
        return v;
    }();
    return kValues;
}

const std::vector<std::string>& NumberTexts() {
    static const std::vector<std::string> kValues = [] {
        std::vector<std::string> v;
        std::mt19937_64 rng = Engine(3);
        char text[64];
        for (size_t i = 0; i < kCount; ++i) {
            const int n = static_cast<int>(Draw(rng, 0, 99999));
            switch (Draw(rng, 0, 4)) {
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
    return kValues;
}

const std::vector<std::string>& IntegerTexts() {
    static const std::vector<std::string> kValues = [] {
        std::vector<std::string> v;
        for (int32_t x : Integers())
            v.push_back(std::to_string(x));
        return v;
    }();
    return kValues;
}

const std::vector<std::string>& ScanLines() {
    static const std::vector<std::string> kValues = [] {
        static const char* words[] = {"IRange0", "MaxCurrent", "DeviceName", "ok", "Vsense"};
        std::vector<std::string> v;
        std::mt19937_64 rng = Engine(4);
        char text[128];
        for (size_t i = 0; i < kCount; ++i) {
            std::snprintf(text, sizeof text, "%d %.6g %s", Integers()[i] / 1000, Doubles()[i] / 1e5,
                          words[Draw(rng, 0, 4)]);
            v.emplace_back(text);
        }
        return v;
    }();
    return kValues;
}

uint64_t InputsDigest() {
    uint64_t hash = 14695981039346656037u;
    const auto add = [&hash](const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211u;
    };
    add(Integers().data(), Integers().size() * sizeof(int32_t));
    add(Doubles().data(), Doubles().size() * sizeof(double));
    for (const auto* texts : {&NumberTexts(), &IntegerTexts(), &ScanLines()})
        for (const std::string& text : *texts)
            add(text.c_str(), text.size() + 1);
    return hash;
}

} // namespace bench
