// The benchmark host: like every host, it provides the profile directory text.
#include <benchmark/benchmark.h>

extern "C" {
__attribute__((visibility("default"))) char GszDefProfileDir[] = "\\BenchHost\\";
}

BENCHMARK_MAIN();
