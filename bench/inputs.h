// Fixed, seeded input sets: a few thousand values each, so that branch prediction cannot learn
// one input and flatter anyone. Every target builds the same sets.
#ifndef ORVANE_BENCH_INPUTS_H
#define ORVANE_BENCH_INPUTS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr size_t kCount = 4096; // a power of two, so the index wraps with a mask

// Integers of mixed magnitudes: the number of digits is uniform, then the value within it.
const std::vector<int32_t>& Integers();
// Doubles from 1e-10 to 1e15, log-uniform, a quarter of them negative.
const std::vector<double>& Doubles();
// Numbers as device-information files write them.
const std::vector<std::string>& NumberTexts();
// Integers() as decimal texts.
const std::vector<std::string>& IntegerTexts();
// Lines of "%d %f %s" style: an integer, a number and a word.
const std::vector<std::string>& ScanLines();

// A digest of every input set (FNV-1a over their bytes), so that the reports of two targets show
// that both measured the same inputs.
uint64_t InputsDigest();

} // namespace bench

#endif
