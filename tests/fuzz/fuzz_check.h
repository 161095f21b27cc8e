// What the fuzz targets share: a failed invariant aborts with its text, which libFuzzer reports
// as a crash and keeps the input that caused it.
#ifndef ORVANE_FUZZ_CHECK_H
#define ORVANE_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

// The guard byte and the guarded buffers of the tests, around the caller's buffers: any write
// the contract does not allow changes one.
#include "tests/support.h"

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "broken invariant: %s (%s:%d)\n", #condition, __FILE__,           \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The same for a finding named by its text, as the shared checks of tests/support.h hand them.
inline void FuzzCheck(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

#endif
