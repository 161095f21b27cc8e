// What the fuzz targets share: a failed invariant aborts with its text, which libFuzzer reports
// as a crash and keeps the input that caused it.
#ifndef ORVANE_FUZZ_CHECK_H
#define ORVANE_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "broken invariant: %s (%s:%d)\n", #condition, __FILE__,           \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Guard bytes around the caller's buffers: any write the contract does not allow changes one.
constexpr unsigned char kGuard = 0xA5;

#endif
