// A writer killed at any moment leaves the file whole: either the content before the write or
// the content after it, with every unrelated key intact. On a small file and on one of 200 KB,
// whose copy takes long enough for most kills to land inside a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace {

// Odd steps write a long value, even ones a short one, so that a cut file would show.
std::string ValueOf(long step) {
    return step % 2 != 0 ? std::string(20000, 'x') + std::to_string(step) : std::to_string(step);
}

// The file at a step: the counter between other keys, and a tail that gives the file its size.
std::string ContentOf(long step, size_t tail) {
    return "; calibration data\r\n[Keep]\r\nA=1\r\n\r\n[S]\r\nB=2\r\nCounter=" + ValueOf(step) +
           "\r\nC=3\r\n[Tail]\r\nD=" + std::string(tail, 'd') + "\r\n";
}

// The step whose content the file holds, or -1.
long StepOf(const std::string& text, size_t tail) {
    const std::string marker = "Counter=";
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        return -1;
    size_t p = at + marker.size();
    while (p < text.size() && text[p] == 'x')
        ++p;
    long step = 0;
    size_t digits = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, ++digits)
        step = step * 10 + (text[p] - '0');
    if (digits == 0 || text != ContentOf(step, tail))
        return -1;
    return step;
}

// Writes the counter from the step after the one in the file, without end. The argument is
// the file's path; the step is found in the file.
ORVANE_CHILD(CrashTestWriter) {
    const std::string text = TempDir::read(argument);
    const size_t counter = text.find("Counter=");
    long step = 0;
    for (size_t p = text.find_first_not_of('x', counter + 8);
         p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
        step = step * 10 + (text[p] - '0');
    for (long i = step + 1;; ++i)
        if (!WriteProfileValue("S", "Counter", ValueOf(i).c_str(), argument.c_str()))
            return 1;
}

#if defined(_WIN32)
constexpr int kKills[] = {40, 25};
#else
constexpr int kKills[] = {200, 60};
#endif

// Waits until the file holds a step beyond the given one: the writer has begun. False when no
// write landed within 20 seconds. (On Windows a read can miss the file for the instant of a
// rename; the file is judged after the kill.)
bool WaitForWriteBeyond(const std::string& path, size_t tail, long step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (StepOf(TempDir::read(path), tail) <= step) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(ProfileCrashSafety, KilledWriterLeavesTheOldOrTheNewFile) {
    const size_t tails[] = {2000, 200000};
    for (int size = 0; size < 2; ++size) {
        const size_t tail = tails[size];
        TempDir dir;
        const std::string path = dir.write("NRX7070 QX1.ini", ContentOf(0, tail));
        std::mt19937 random(2024);
        long step = 0;
        for (int kill = 0; kill < kKills[size]; ++kill) {
            ChildProcess writer("CrashTestWriter", path);
            ASSERT_TRUE(writer.Started());
            // The kill lands at a random moment of the writes, once they have begun (a
            // process's start takes long and varies).
            ASSERT_TRUE(WaitForWriteBeyond(path, tail, step))
                << "file of " << tail << " bytes, before kill " << kill << ": no write landed";
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
            writer.Kill();
            ASSERT_EQ(writer.Wait(), ChildProcess::kKilled) << "the writer failed on its own";

            const long now = StepOf(TempDir::read(path), tail);
            ASSERT_GE(now, step) << "file of " << tail << " bytes, after kill " << kill
                                 << ": cut, mixed or older content";
            step = now;
        }
        // A killed writer may leave its temporary file, but only one, hidden from every
        // listing of device files, and the next write clears it.
        const std::vector<std::string> left = dir.names();
        ASSERT_LE(left.size(), 2u);
        if (left.size() == 2) {
            EXPECT_EQ(left[0].rfind(".NRX7070 QX1.ini.", 0), 0u) << left[0];
            EXPECT_EQ(left[0].substr(left[0].size() - 5), ".~tmp") << left[0];
        }
        EXPECT_TRUE(WriteProfileValue("S", "Counter", "done", path.c_str()));
        EXPECT_EQ(dir.names(), std::vector<std::string>{"NRX7070 QX1.ini"});
    }
}

} // namespace
