// Formatted input: lsscanf beside sscanf on "%d %f %s" lines, and a long input whose length
// must not matter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/inputs.h"
#include "text/ltext.h"

namespace {

template <typename Scan>
void run(benchmark::State& state, const std::vector<std::string>& in, Scan scan) {
    std::vector<const char*> texts;
    for (const auto& s : in)
        texts.push_back(s.c_str());
    int32_t i32 = 0;
    float f = 0;
    char word[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scan(texts[i], &i32, &f, word));
        benchmark::ClobberMemory();
        i = (i + 1) & (bench::kCount - 1);
    }
}

void scan_orvane(benchmark::State& s) {
    run(s, bench::scan_lines(), [](const char* t, int32_t* a, float* b, char* c) {
        return lsscanf(t, "%d %f %s", a, b, c);
    });
}
void scan_sscanf(benchmark::State& s) {
    run(s, bench::scan_lines(), [](const char* t, int32_t* a, float* b, char* c) {
        return std::sscanf(t, "%d %f %63s", a, b, c);
    });
}

// One integer at the front of 64 KiB of text: the cost must stay that of the few characters
// read.
const std::vector<std::string>& long_lines() {
    static const std::vector<std::string> v(bench::kCount, "42 " + std::string(65536, 'x'));
    return v;
}
void scan_long_orvane(benchmark::State& s) {
    run(s, long_lines(),
        [](const char* t, int32_t* a, float*, char*) { return lsscanf(t, "%d", a); });
}
void scan_long_sscanf(benchmark::State& s) {
    run(s, long_lines(),
        [](const char* t, int32_t* a, float*, char*) { return std::sscanf(t, "%d", a); });
}

} // namespace

BENCHMARK(scan_orvane)->Name("scan_d_f_s/orvane");
BENCHMARK(scan_sscanf)->Name("scan_d_f_s/sscanf");
BENCHMARK(scan_long_orvane)->Name("scan_long_input/orvane");
BENCHMARK(scan_long_sscanf)->Name("scan_long_input/sscanf");
