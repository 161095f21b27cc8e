// Formatted output: lsprintf beside the C runtime's snprintf, {fmt}, stb_sprintf and
// std::to_chars, one directive family per workload.
#include <charconv>
#include <cstdio>
#include <iterator>

#include <fmt/format.h>
#define STB_SPRINTF_IMPLEMENTATION
#include <stb_sprintf.h>

#include "bench/c_runtime.h"
#include "bench/harness.h"
#include "bench/inputs.h"
#include "text/ltext.h"

namespace {

// Every workload writes its text here. lsprintf is given no size, so the buffer itself must be
// large enough: the longest "%f" text of a double has 317 characters (sign, 309 digits, point, 6
// decimals) and fits with its terminator.
char out[512];
// Taken once, so that a call costs what a host's call through its import pointer costs.
const auto kCrtSnprintf = bench::CRuntime().snprintf;

// Calls format on the inputs in turn, one per iteration, starting again at the first after kCount
// of them. The vector must hold at least bench::kCount elements, since its size is not looked at.
// Format is a template parameter, so each lambda gets a Run of its own and can be inlined into the
// loop.
template <typename T, typename Format>
void Run(bench::Loop& loop, const std::vector<T>& in, Format format) {
    size_t i = 0;
    for (auto _ : loop) {
        bench::Keep(format(in[i]));
        bench::Clobber();
        // The mask replaces a division in the measured loop and is right only while kCount is a
        // power of two: with 8 inputs, index 7 is followed by 8 & 7 = 0.
        i = (i + 1) & (bench::kCount - 1);
    }
}

// One workload: the same output from lsprintf, snprintf, stb and {fmt}, each call written in
// terms of the input v.
#define WORKLOAD(name, values, callOrvane, callSnprintf, callStb, callFmt)                         \
    BENCH_CASE(#name "/orvane", [](bench::Loop& loop) {                                            \
        Run(loop, values, [](const auto& v) { return callOrvane; });                               \
    });                                                                                            \
    BENCH_CASE(#name "/snprintf", [](bench::Loop& loop) {                                          \
        Run(loop, values, [](const auto& v) { return callSnprintf; });                             \
    });                                                                                            \
    BENCH_CASE(#name "/stb_sprintf", [](bench::Loop& loop) {                                       \
        Run(loop, values, [](const auto& v) { return callStb; });                                  \
    });                                                                                            \
    BENCH_CASE(#name "/fmt", [](bench::Loop& loop) {                                               \
        Run(loop, values, [](const auto& v) {                                                      \
            auto end = callFmt.out;                                                                \
            *end = '\0';                                                                           \
            return end;                                                                            \
        });                                                                                        \
    });

// One value per call: the printf-style format and the equivalent {fmt} format.
#define FORMAT_WORKLOAD(name, values, printfFormat, fmtFormat)                                     \
    WORKLOAD(name, values, lsprintf(out, printfFormat, v),                                         \
             kCrtSnprintf(out, sizeof out, printfFormat, v),                                       \
             stbsp_snprintf(out, sizeof out, printfFormat, v),                                     \
             fmt::format_to_n(out, sizeof out - 1, fmtFormat, v))

// Named in the workload lines as the values argument, which the macro evaluates once per case, as
// an argument of Run and so before the loop starts.
const std::vector<int32_t>& Ints() {
    return bench::Integers();
}
const std::vector<double>& Dbls() {
    return bench::Doubles();
}

// Each line registers four cases, here int_d/orvane, int_d/snprintf, int_d/stb_sprintf and
// int_d/fmt. The {fmt} formats name the type for floating point because a bare "{}" would give the
// shortest text that reads back as the same double, which is different work from "%f". Numbers are
// right-aligned in both styles, so 42 under "%5d" and "{:5}" has three spaces before it.
FORMAT_WORKLOAD(int_d, Ints(), "%d", "{}")
FORMAT_WORKLOAD(int_5d, Ints(), "%5d", "{:5}")
FORMAT_WORKLOAD(int_08x, Ints(), "%08x", "{:08x}")
FORMAT_WORKLOAD(float_f, Dbls(), "%f", "{:f}")
FORMAT_WORKLOAD(float_3f, Dbls(), "%.3f", "{:.3f}")
FORMAT_WORKLOAD(float_e, Dbls(), "%e", "{:e}")
FORMAT_WORKLOAD(float_10e, Dbls(), "%.10e", "{:.10e}")
FORMAT_WORKLOAD(float_g, Dbls(), "%g", "{:g}")

BENCH_CASE("int_d/to_chars", [](bench::Loop& loop) {
    Run(loop, Ints(), [](int32_t v) {
        // std::to_chars writes no terminator, so its limit leaves one byte free for it. When the
        // text does not fit, ptr is that limit, and the terminator still lands inside the buffer.
        char* end = std::to_chars(out, out + sizeof out - 1, v).ptr;
        *end = '\0';
        return end;
    });
});

BENCH_CASE("float_3f/to_chars", [](bench::Loop& loop) {
    Run(loop, Dbls(), [](double v) {
        // The precision has to be given to match "%.3f", so that 2.5 becomes "2.500"; without it
        // the result would be the shortest text, "2.5".
        char* end = std::to_chars(out, out + sizeof out - 1, v, std::chars_format::fixed, 3).ptr;
        *end = '\0';
        return end;
    });
});

BENCH_CASE("float_e/to_chars", [](bench::Loop& loop) {
    Run(loop, Dbls(), [](double v) {
        // "%e" means six decimals when it names none, so the 6 is spelled out here: 1500 becomes
        // "1.500000e+03" in both.
        char* end =
            std::to_chars(out, out + sizeof out - 1, v, std::chars_format::scientific, 6).ptr;
        *end = '\0';
        return end;
    });
});

// Strings and literal text: the texts the device-information functions compose.
struct Composed {
    // Points at a string literal, so copies of the struct own nothing.
    const char* name;
    // From 0 to 1023, so at most four decimal digits.
    int32_t index;
};

// Built on the first call and shared by all the composed workloads, with kCount entries because
// Run relies on that many.
const std::vector<Composed>& ComposedTexts() {
    static const std::vector<Composed> kValues = [] {
        static const char* names[] = {"Warning", "Calibration", "SelfTest", "Range", "E"};
        std::vector<Composed> v;
        // The names repeat every five entries, with lengths from 1 to 11 characters. The mask
        // keeps the low ten bits, which also turns a negative integer into a valid index: -1
        // becomes 1023.
        for (size_t i = 0; i < bench::kCount; ++i)
            v.push_back({names[i % 5], static_cast<int32_t>(bench::Integers()[i] & 0x3FF)});
        return v;
    }();
    return kValues;
}

// The four calls travel through the variadic part: commas inside a call's parentheses do not
// separate macro arguments. The v they use is the lambda parameter that WORKLOAD declares.
#define COMPOSE_WORKLOAD(name, ...) WORKLOAD(name, ComposedTexts(), __VA_ARGS__)

// The workloads grow from a bare string copy to a line of four fields. For "Warning" and 7 they
// give "Warning", "IRange7", "WarningString7" and "Warning     |     7|00000007|0.875". Multiples
// of 0.125 are exact in binary and need no more than three decimals, so "%.3f" has nothing to
// round.
COMPOSE_WORKLOAD(str_s, lsprintf(out, "%s", v.name), kCrtSnprintf(out, sizeof out, "%s", v.name),
                 stbsp_snprintf(out, sizeof out, "%s", v.name),
                 fmt::format_to_n(out, sizeof out - 1, "{}", v.name))
COMPOSE_WORKLOAD(str_irange, lsprintf(out, "IRange%d", v.index),
                 kCrtSnprintf(out, sizeof out, "IRange%d", v.index),
                 stbsp_snprintf(out, sizeof out, "IRange%d", v.index),
                 fmt::format_to_n(out, sizeof out - 1, "IRange{}", v.index))
COMPOSE_WORKLOAD(str_line_key, lsprintf(out, "%sString%d", v.name, v.index),
                 kCrtSnprintf(out, sizeof out, "%sString%d", v.name, v.index),
                 stbsp_snprintf(out, sizeof out, "%sString%d", v.name, v.index),
                 fmt::format_to_n(out, sizeof out - 1, "{}String{}", v.name, v.index))
COMPOSE_WORKLOAD(mixed_line,
                 lsprintf(out, "%-12s|%6d|%08x|%.3f", v.name, v.index, v.index, v.index * 0.125),
                 kCrtSnprintf(out, sizeof out, "%-12s|%6d|%08x|%.3f", v.name, v.index, v.index,
                              v.index * 0.125),
                 stbsp_snprintf(out, sizeof out, "%-12s|%6d|%08x|%.3f", v.name, v.index, v.index,
                                v.index * 0.125),
                 fmt::format_to_n(out, sizeof out - 1, "{:<12}|{:6}|{:08x}|{:.3f}", v.name, v.index,
                                  v.index, v.index * 0.125))

} // namespace
