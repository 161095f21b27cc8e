// The library keeps no state between calls: many threads calling the text functions and the
// file queries at once get exactly what one thread gets alone. Under ThreadSanitizer this also
// shows that no call writes memory that another call reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device_info/device_info.h"
#include "text/ltext.h"
#include "tests/support.h"
#include "tests/temp_dir.h"

namespace {

// The bits of a result as text, so that any difference between runs shows.
std::string BitsText(double x) {
    return std::to_string(Bits(x));
}

TEST(ThreadedCalls, EveryThreadGetsTheSingleThreadedResults) {
    TempDir dir;
    const std::string path =
        dir.Write("concurrent.ini", "[DeviceInfo]\r\nDeviceName=Probe\r\nType=7\r\n"
                                    "MaxCurrent=2.5E-3\r\n[IRange2]\r\nRangeMaxFreq=1e5\r\n"
                                    "[DeviceStrings]\r\nHelloStringCount=2\r\n"
                                    "HelloString0=first\r\nHelloString1=second\r\n");
    const char* p = path.c_str();

    // Each job returns its whole result as text, so any difference between runs shows.
    const std::vector<std::function<std::string()>> jobs = {
        [] { return BitsText(latof("  -12.5e3xyz", 1)); },
        [] { return BitsText(latof("0.30000000000000004", 0)); },
        [] { return std::to_string(latol("99999999999")); },
        [] { return std::to_string(latoi("-2147483648")); },
        [] {
            char text[] = "MiXeD CaSe";
            return std::string(lstrlower(text));
        },
        [] {
            char out[8];
            return std::string(lstrncpyt(out, "abcdefghij", 7));
        },
        [] {
            char out[128];
            int32_t n = lsprintf(out, "%-8s|%+05d|%#x|%.3c|%10.4o", "ab", -42, 255, 'q', 8);
            return std::to_string(n) + out;
        },
        [p] {
            char name[128];
            OrvaneDeviceName(p, name);
            return std::string(name);
        },
        [p] {
            int32_t type = 0;
            OrvaneType(p, &type);
            return std::to_string(type);
        },
        [p] {
            float value = 0;
            OrvaneMaxCurrent(p, &value);
            return BitsText(value);
        },
        [p] {
            float value = 0;
            OrvaneMaxFreq(p, 2, &value);
            return BitsText(value);
        },
        [p] {
            char text[2 * 256];
            OrvaneMessage(p, "Hello", text);
            return std::string(text);
        },
        [p] {
            char value[256];
            OrvaneValue(p, "DeviceInfo", "Missing", "fallback", value);
            return std::string(value);
        },
    };

    std::vector<std::string> expected;
    for (const auto& job : jobs)
        expected.push_back(job());

    constexpr int kThreads = 6;
    constexpr int kRounds = 60;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
                for (size_t j = 0; j < jobs.size(); ++j) {
                    // Threads start at different jobs so that different functions overlap.
                    const size_t k = (j + static_cast<size_t>(t)) % jobs.size();
                    if (jobs[k]() != expected[k])
                        ++mismatches[static_cast<size_t>(t)];
                }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
}

} // namespace
