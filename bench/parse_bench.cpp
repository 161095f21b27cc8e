// Text to number: latof and latol beside strtod, strtol, fast_float and std::from_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fast_float/fast_float.h>

#include "bench/inputs.h"
#include "text/ltext.h"

namespace {

template <typename Parse>
void run(benchmark::State& state, const std::vector<std::string>& in, Parse parse) {
    std::vector<const char*> texts;
    for (const auto& s : in)
        texts.push_back(s.c_str());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse(texts[i]));
        i = (i + 1) & (bench::kCount - 1);
    }
}

void latof_orvane(benchmark::State& s) {
    run(s, bench::number_texts(), [](const char* t) { return latof(t, 1); });
}
void latof_strtod(benchmark::State& s) {
    run(s, bench::number_texts(), [](const char* t) { return std::strtod(t, nullptr); });
}
void latof_fast_float(benchmark::State& s) {
    run(s, bench::number_texts(), [](const char* t) {
        double v = 0;
        fast_float::from_chars(t, t + std::strlen(t), v);
        return v;
    });
}
void latof_from_chars(benchmark::State& s) {
    run(s, bench::number_texts(), [](const char* t) {
        double v = 0;
        std::from_chars(t, t + std::strlen(t), v);
        return v;
    });
}

void latol_orvane(benchmark::State& s) {
    run(s, bench::integer_texts(), latol);
}
void latol_strtol(benchmark::State& s) {
    run(s, bench::integer_texts(), [](const char* t) { return std::strtol(t, nullptr, 10); });
}
void latol_from_chars(benchmark::State& s) {
    run(s, bench::integer_texts(), [](const char* t) {
        int32_t v = 0;
        std::from_chars(t, t + std::strlen(t), v);
        return v;
    });
}

} // namespace

BENCHMARK(latof_orvane)->Name("latof/orvane");
BENCHMARK(latof_strtod)->Name("latof/strtod");
BENCHMARK(latof_fast_float)->Name("latof/fast_float");
BENCHMARK(latof_from_chars)->Name("latof/from_chars");
BENCHMARK(latol_orvane)->Name("latol/orvane");
BENCHMARK(latol_strtol)->Name("latol/strtol");
BENCHMARK(latol_from_chars)->Name("latol/from_chars");
