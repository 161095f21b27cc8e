// Formatted output: lsprintf beside snprintf, {fmt}, stb_sprintf and std::to_chars, one
// directive family per workload.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <iterator>

#include <fmt/format.h>
#define STB_SPRINTF_IMPLEMENTATION
#include <stb_sprintf.h>

#include "bench/inputs.h"
#include "text/ltext.h"

namespace {

char out[512];

template <typename T, typename Format>
void run(benchmark::State& state, const std::vector<T>& in, Format format) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format(in[i]));
        benchmark::ClobberMemory();
        i = (i + 1) & (bench::kCount - 1);
    }
}

// One workload: the same output from lsprintf, snprintf, stb and {fmt}, each call written in
// terms of the input v.
#define WORKLOAD(name, values, call_orvane, call_snprintf, call_stb, call_fmt)                     \
    void name##_orvane(benchmark::State& s) {                                                      \
        run(s, values, [](const auto& v) { return call_orvane; });                                 \
    }                                                                                              \
    void name##_snprintf(benchmark::State& s) {                                                    \
        run(s, values, [](const auto& v) { return call_snprintf; });                               \
    }                                                                                              \
    void name##_stb(benchmark::State& s) {                                                         \
        run(s, values, [](const auto& v) { return call_stb; });                                    \
    }                                                                                              \
    void name##_fmt(benchmark::State& s) {                                                         \
        run(s, values, [](const auto& v) {                                                         \
            auto end = call_fmt.out;                                                               \
            *end = '\0';                                                                           \
            return end;                                                                            \
        });                                                                                        \
    }                                                                                              \
    BENCHMARK(name##_orvane)->Name(#name "/orvane");                                               \
    BENCHMARK(name##_snprintf)->Name(#name "/snprintf");                                           \
    BENCHMARK(name##_stb)->Name(#name "/stb_sprintf");                                             \
    BENCHMARK(name##_fmt)->Name(#name "/fmt");

// One value per call: the printf-style format and the equivalent {fmt} format.
#define FORMAT_WORKLOAD(name, values, printf_format, fmt_format)                                   \
    WORKLOAD(name, values, lsprintf(out, printf_format, v),                                        \
             std::snprintf(out, sizeof out, printf_format, v),                                     \
             stbsp_snprintf(out, sizeof out, printf_format, v),                                    \
             fmt::format_to_n(out, sizeof out - 1, fmt_format, v))

const std::vector<int32_t>& ints() {
    return bench::integers();
}
const std::vector<double>& dbls() {
    return bench::doubles();
}

FORMAT_WORKLOAD(int_d, ints(), "%d", "{}")
FORMAT_WORKLOAD(int_5d, ints(), "%5d", "{:5}")
FORMAT_WORKLOAD(int_08x, ints(), "%08x", "{:08x}")
FORMAT_WORKLOAD(float_f, dbls(), "%f", "{:f}")
FORMAT_WORKLOAD(float_3f, dbls(), "%.3f", "{:.3f}")
FORMAT_WORKLOAD(float_e, dbls(), "%e", "{:e}")
FORMAT_WORKLOAD(float_10e, dbls(), "%.10e", "{:.10e}")
FORMAT_WORKLOAD(float_g, dbls(), "%g", "{:g}")

void int_d_to_chars(benchmark::State& s) {
    run(s, ints(), [](int32_t v) {
        char* end = std::to_chars(out, out + sizeof out - 1, v).ptr;
        *end = '\0';
        return end;
    });
}
BENCHMARK(int_d_to_chars)->Name("int_d/to_chars");

void float_3f_to_chars(benchmark::State& s) {
    run(s, dbls(), [](double v) {
        char* end = std::to_chars(out, out + sizeof out - 1, v, std::chars_format::fixed, 3).ptr;
        *end = '\0';
        return end;
    });
}
BENCHMARK(float_3f_to_chars)->Name("float_3f/to_chars");

void float_e_to_chars(benchmark::State& s) {
    run(s, dbls(), [](double v) {
        char* end =
            std::to_chars(out, out + sizeof out - 1, v, std::chars_format::scientific, 6).ptr;
        *end = '\0';
        return end;
    });
}
BENCHMARK(float_e_to_chars)->Name("float_e/to_chars");

// Strings and literal text: the texts the device-information functions compose.
struct Composed {
    const char* name;
    int32_t index;
};

const std::vector<Composed>& composed() {
    static const std::vector<Composed> values = [] {
        static const char* names[] = {"Warning", "Calibration", "SelfTest", "Range", "E"};
        std::vector<Composed> v;
        for (size_t i = 0; i < bench::kCount; ++i)
            v.push_back({names[i % 5], static_cast<int32_t>(bench::integers()[i] & 0x3FF)});
        return v;
    }();
    return values;
}

#define COMPOSE_WORKLOAD(name, ...) WORKLOAD(name, composed(), __VA_ARGS__)

COMPOSE_WORKLOAD(str_s, lsprintf(out, "%s", v.name), std::snprintf(out, sizeof out, "%s", v.name),
                 stbsp_snprintf(out, sizeof out, "%s", v.name),
                 fmt::format_to_n(out, sizeof out - 1, "{}", v.name))
COMPOSE_WORKLOAD(str_irange, lsprintf(out, "IRange%d", v.index),
                 std::snprintf(out, sizeof out, "IRange%d", v.index),
                 stbsp_snprintf(out, sizeof out, "IRange%d", v.index),
                 fmt::format_to_n(out, sizeof out - 1, "IRange{}", v.index))
COMPOSE_WORKLOAD(str_line_key, lsprintf(out, "%sString%d", v.name, v.index),
                 std::snprintf(out, sizeof out, "%sString%d", v.name, v.index),
                 stbsp_snprintf(out, sizeof out, "%sString%d", v.name, v.index),
                 fmt::format_to_n(out, sizeof out - 1, "{}String{}", v.name, v.index))
COMPOSE_WORKLOAD(mixed_line,
                 lsprintf(out, "%-12s|%6d|%08x|%.3f", v.name, v.index, v.index, v.index * 0.125),
                 std::snprintf(out, sizeof out, "%-12s|%6d|%08x|%.3f", v.name, v.index, v.index,
                               v.index * 0.125),
                 stbsp_snprintf(out, sizeof out, "%-12s|%6d|%08x|%.3f", v.name, v.index, v.index,
                                v.index * 0.125),
                 fmt::format_to_n(out, sizeof out - 1, "{:<12}|{:6}|{:08x}|{:.3f}", v.name, v.index,
                                  v.index, v.index * 0.125))

} // namespace
