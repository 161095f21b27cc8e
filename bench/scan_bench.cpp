// Formatted input: lsscanf beside the C runtime's sscanf on "%d %f %s" lines, and a long input
// whose length must not matter.
#include <cstdio>
#include <string>

#include "bench/c_runtime.h"
#include "bench/harness.h"
#include "bench/inputs.h"
#include "text/ltext.h"

namespace {

const auto kCrtSscanf = bench::CRuntime().sscanf;

template <typename Scan>
void Run(bench::Loop& loop, const std::vector<std::string>& in, Scan scan) {
    std::vector<const char*> texts;
    for (const auto& s : in)
        texts.push_back(s.c_str());
    int32_t i32 = 0;
    float f = 0;
    char word[64];
    size_t i = 0;
    for (auto _ : loop) {
        bench::Keep(scan(texts[i], &i32, &f, word));
        bench::Clobber();
        i = (i + 1) & (bench::kCount - 1);
    }
}

// One integer at the front of 64 KiB of text: the cost must stay that of the few characters
// read.
const std::vector<std::string>& LongLines() {
    static const std::vector<std::string> kV(bench::kCount, "42 " + std::string(65536, 'x'));
    return kV;
}

BENCH_CASE("scan_d_f_s/orvane", [](bench::Loop& loop) {
    Run(loop, bench::ScanLines(), [](const char* t, int32_t* a, float* b, char* c) {
        return lsscanf(t, "%d %f %s", a, b, c);
    });
});
BENCH_CASE("scan_d_f_s/sscanf", [](bench::Loop& loop) {
    Run(loop, bench::ScanLines(), [](const char* t, int32_t* a, float* b, char* c) {
        return kCrtSscanf(t, "%d %f %63s", a, b, c);
    });
});
BENCH_CASE("scan_long_input/orvane", [](bench::Loop& loop) {
    Run(loop, LongLines(),
        [](const char* t, int32_t* a, float*, char*) { return lsscanf(t, "%d", a); });
});
BENCH_CASE("scan_long_input/sscanf", [](bench::Loop& loop) {
    Run(loop, LongLines(),
        [](const char* t, int32_t* a, float*, char*) { return kCrtSscanf(t, "%d", a); });
});

} // namespace
