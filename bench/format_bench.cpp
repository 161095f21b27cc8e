// Formatted output: lsprintf beside snprintf, {fmt}, stb_sprintf and std::to_chars, one
// directive family per workload.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <iterator>

#include <fmt/format.h>
#define STB_SPRINTF_IMPLEMENTATION
#include <stb_sprintf.h>

#include "inputs.h"
#include "ltext.h"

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

// One workload: the same format for lsprintf, snprintf and stb, the equivalent {fmt} format, and
// std::to_chars where it can say the same.
#define FORMAT_WORKLOAD(name, values, printf_format, fmt_format)                                   \
    void name##_orvane(benchmark::State& s) {                                                      \
        run(s, values, [](auto v) { return lsprintf(out, printf_format, v); });                    \
    }                                                                                              \
    void name##_snprintf(benchmark::State& s) {                                                    \
        run(s, values, [](auto v) { return std::snprintf(out, sizeof out, printf_format, v); });   \
    }                                                                                              \
    void name##_stb(benchmark::State& s) {                                                         \
        run(s, values, [](auto v) { return stbsp_snprintf(out, sizeof out, printf_format, v); });  \
    }                                                                                              \
    void name##_fmt(benchmark::State& s) {                                                         \
        run(s, values, [](auto v) {                                                                \
            auto end = fmt::format_to_n(out, sizeof out - 1, fmt_format, v).out;                   \
            *end = '\0';                                                                           \
            return end;                                                                            \
        });                                                                                        \
    }                                                                                              \
    BENCHMARK(name##_orvane)->Name(#name "/orvane");                                               \
    BENCHMARK(name##_snprintf)->Name(#name "/snprintf");                                           \
    BENCHMARK(name##_stb)->Name(#name "/stb_sprintf");                                             \
    BENCHMARK(name##_fmt)->Name(#name "/fmt");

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

#define COMPOSE_WORKLOAD(name, call_orvane, call_snprintf, call_stb, call_fmt)                     \
    void name##_orvane(benchmark::State& s) {                                                      \
        run(s, composed(), [](const Composed& c) { return call_orvane; });                         \
    }                                                                                              \
    void name##_snprintf(benchmark::State& s) {                                                    \
        run(s, composed(), [](const Composed& c) { return call_snprintf; });                       \
    }                                                                                              \
    void name##_stb(benchmark::State& s) {                                                         \
        run(s, composed(), [](const Composed& c) { return call_stb; });                            \
    }                                                                                              \
    void name##_fmt(benchmark::State& s) {                                                         \
        run(s, composed(), [](const Composed& c) {                                                 \
            auto end = call_fmt.out;                                                               \
            *end = '\0';                                                                           \
            return end;                                                                            \
        });                                                                                        \
    }                                                                                              \
    BENCHMARK(name##_orvane)->Name(#name "/orvane");                                               \
    BENCHMARK(name##_snprintf)->Name(#name "/snprintf");                                           \
    BENCHMARK(name##_stb)->Name(#name "/stb_sprintf");                                             \
    BENCHMARK(name##_fmt)->Name(#name "/fmt");

COMPOSE_WORKLOAD(str_s, lsprintf(out, "%s", c.name), std::snprintf(out, sizeof out, "%s", c.name),
                 stbsp_snprintf(out, sizeof out, "%s", c.name),
                 fmt::format_to_n(out, sizeof out - 1, "{}", c.name))
COMPOSE_WORKLOAD(str_irange, lsprintf(out, "IRange%d", c.index),
                 std::snprintf(out, sizeof out, "IRange%d", c.index),
                 stbsp_snprintf(out, sizeof out, "IRange%d", c.index),
                 fmt::format_to_n(out, sizeof out - 1, "IRange{}", c.index))
COMPOSE_WORKLOAD(str_line_key, lsprintf(out, "%sString%d", c.name, c.index),
                 std::snprintf(out, sizeof out, "%sString%d", c.name, c.index),
                 stbsp_snprintf(out, sizeof out, "%sString%d", c.name, c.index),
                 fmt::format_to_n(out, sizeof out - 1, "{}String{}", c.name, c.index))
COMPOSE_WORKLOAD(mixed_line,
                 lsprintf(out, "%-12s|%6d|%08x|%.3f", c.name, c.index, c.index, c.index * 0.125),
                 std::snprintf(out, sizeof out, "%-12s|%6d|%08x|%.3f", c.name, c.index, c.index,
                               c.index * 0.125),
                 stbsp_snprintf(out, sizeof out, "%-12s|%6d|%08x|%.3f", c.name, c.index, c.index,
                                c.index * 0.125),
                 fmt::format_to_n(out, sizeof out - 1, "{:<12}|{:6}|{:08x}|{:.3f}", c.name, c.index,
                                  c.index, c.index * 0.125))

} // namespace
