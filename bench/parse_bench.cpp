// Text to number: latof and latol beside the C runtime's strtod and strtol, fast_float and
// std::from_chars.
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fast_float/fast_float.h>

#include "bench/c_runtime.h"
#include "bench/harness.h"
#include "bench/inputs.h"
#include "text/ltext.h"

namespace {

// Fetched once at start-up, so the timed loops call through a ready pointer and never pay for the
// lookup.
const auto kCrtStrtod = bench::CRuntime().strtod;
const auto kCrtStrtol = bench::CRuntime().strtol;

// Times one parser over the texts, one text per iteration. Parse is a template parameter, so the
// compiler can inline each case's lambda into the loop. in must hold at least bench::kCount texts
// and outlive the call, as only pointers into it are kept.
template <typename Parse>
void Run(bench::Loop& loop, const std::vector<std::string>& in, Parse parse) {
    // Collected before the loop, whose clock has not started yet.
    std::vector<const char*> texts;
    for (const auto& s : in)
        texts.push_back(s.c_str());
    size_t i = 0;
    for (auto _ : loop) {
        bench::Keep(parse(texts[i]));
        // Wraps without a division: after 4095, 4096 & 4095 gives 0.
        i = (i + 1) & (bench::kCount - 1);
    }
}

BENCH_CASE("latof/orvane", [](bench::Loop& loop) {
    Run(loop, bench::NumberTexts(), [](const char* t) { return latof(t, 1); });
});
BENCH_CASE("latof/strtod", [](bench::Loop& loop) {
    Run(loop, bench::NumberTexts(), [](const char* t) { return kCrtStrtod(t, nullptr); });
});
BENCH_CASE("latof/fast_float", [](bench::Loop& loop) {
    Run(loop, bench::NumberTexts(), [](const char* t) {
        double v = 0;
        // from_chars needs the end of the text, so the strlen is timed as part of the cost of
        // parsing a terminated string.
        fast_float::from_chars(t, t + std::strlen(t), v);
        return v;
    });
});
BENCH_CASE("latof/from_chars", [](bench::Loop& loop) {
    Run(loop, bench::NumberTexts(), [](const char* t) {
        double v = 0;
        std::from_chars(t, t + std::strlen(t), v);
        return v;
    });
});

BENCH_CASE("latol/orvane", [](bench::Loop& loop) {
    Run(loop, bench::IntegerTexts(), [](const char* t) { return latol(t); });
});
BENCH_CASE("latol/strtol", [](bench::Loop& loop) {
    Run(loop, bench::IntegerTexts(), [](const char* t) { return kCrtStrtol(t, nullptr, 10); });
});
BENCH_CASE("latol/from_chars", [](bench::Loop& loop) {
    Run(loop, bench::IntegerTexts(), [](const char* t) {
        // The texts are printed from int32_t values, so none overflows here.
        int32_t v = 0;
        std::from_chars(t, t + std::strlen(t), v);
        return v;
    });
});

} // namespace
