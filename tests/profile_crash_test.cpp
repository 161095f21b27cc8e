// A writer killed at any moment leaves the file whole: either the content before the write or
// the content after it, with every unrelated key intact.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <signal.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"
#include "tests/temp_dir.h"

namespace {

// Odd steps write a long value, even ones a short one, so that a cut file would show.
std::string value_of(long step) {
    return step % 2 != 0 ? std::string(20000, 'x') + std::to_string(step) : std::to_string(step);
}

std::string content_of(long step) {
    return "; calibration data\r\n[Keep]\r\nA=1\r\n\r\n[S]\r\nB=2\r\nCounter=" + value_of(step) +
           "\r\nC=3\r\n[Tail]\r\nD=" + std::string(5000, 'd') + "\r\n";
}

// The step whose content the file holds, or -1.
long step_of(const std::string& text) {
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
    if (digits == 0 || text != content_of(step))
        return -1;
    return step;
}

TEST(ProfileCrashSafety, KilledWriterLeavesTheOldOrTheNewFile) {
    TempDir dir;
    const std::string path = dir.write("NRX7070 QX1.ini", content_of(0));
    std::mt19937 random(2024);
    long step = 0;
    for (int kill_count = 0; kill_count < 200; ++kill_count) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (long i = step + 1;; ++i)
                if (!WritePrivateProfileStringA("S", "Counter", value_of(i).c_str(), path.c_str()))
                    _exit(1);
        }
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

        const long now = step_of(TempDir::read(path));
        ASSERT_GE(now, step) << "after kill " << kill_count << ": cut, mixed or older content";
        step = now;
    }
    // A killed writer may leave its temporary file, but only one, hidden from every listing
    // of device files, and the next write clears it.
    auto names = [&dir] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> left = names();
    ASSERT_LE(left.size(), 2u);
    if (left.size() == 2) {
        EXPECT_EQ(left[0].rfind(".NRX7070 QX1.ini.", 0), 0u) << left[0];
        EXPECT_EQ(left[0].substr(left[0].size() - 5), ".~tmp") << left[0];
    }
    EXPECT_TRUE(WritePrivateProfileStringA("S", "Counter", "done", path.c_str()));
    EXPECT_EQ(names(), std::vector<std::string>{"NRX7070 QX1.ini"});
    EXPECT_GT(step, 0) << "no write ever completed";
}

} // namespace

#endif
