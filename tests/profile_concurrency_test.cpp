// Writers in several threads and several processes edit different keys of one file at once:
// every write survives (each read-modify-write is serialised), and readers running meanwhile
// always see a whole file.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kWrites = 15;
const std::string kHead = "; shared file\r\n[Keep]\r\nSentinel=yes\r\n[Data]\r\n";

std::string key_of(const std::string& writer, int i) {
    return writer + "K" + std::to_string(i);
}

std::string value_of(const std::string& writer, int i) {
    return "v" + writer + std::to_string(i);
}

// Each key is written twice (first a placeholder, then its value), so that writers also
// replace lines, not only add them.
bool write_all(const std::string& path, const std::string& writer) {
    for (int i = 0; i < kWrites; ++i) {
        const std::string key = key_of(writer, i);
        if (!WritePrivateProfileStringA("Data", key.c_str(), "placeholder", path.c_str()) ||
            !WritePrivateProfileStringA("Data", key.c_str(), value_of(writer, i).c_str(),
                                        path.c_str()))
            return false;
    }
    return true;
}

// A whole file: the head, then only complete key lines.
bool whole(const std::string& text) {
    if (text.compare(0, kHead.size(), kHead) != 0 || text.size() < 2 ||
        text.compare(text.size() - 2, 2, "\r\n") != 0)
        return false;
    size_t p = kHead.size();
    while (p < text.size()) {
        const size_t end = text.find("\r\n", p);
        const std::string line = text.substr(p, end - p);
        if (line.find('=') == std::string::npos || line.find('\r') != std::string::npos ||
            line.find('\n') != std::string::npos)
            return false;
        p = end + 2;
    }
    return true;
}

TEST(ThreadedProfileWrites, ThreadsAndProcessesLoseNoWrite) {
    TempDir dir;
    const std::string path = dir.write("shared.ini", kHead);
    const std::vector<std::string> processes = {"P0", "P1", "P2"};
    const std::vector<std::string> threads = {"T0", "T1", "T2"};

    // The processes are forked before any thread starts.
    std::vector<pid_t> children;
    for (const std::string& name : processes) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(write_all(path, name) ? 0 : 1);
        children.push_back(child);
    }

    std::atomic<bool> writing{true};
    std::atomic<int> broken{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r)
        readers.emplace_back([&] {
            while (writing) {
                char sentinel[8];
                GetPrivateProfileStringA("Keep", "Sentinel", "", sentinel, sizeof sentinel,
                                         path.c_str());
                if (std::string(sentinel) != "yes" || !whole(TempDir::read(path)))
                    ++broken;
                ++reads;
            }
        });
    std::vector<std::thread> writers;
    std::atomic<int> failed{0};
    for (const std::string& name : threads)
        writers.emplace_back([&, name] {
            if (!write_all(path, name))
                ++failed;
        });
    for (std::thread& t : writers)
        t.join();
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process's write failed";
    }
    writing = false;
    for (std::thread& t : readers)
        t.join();

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    const std::string text = TempDir::read(path);
    EXPECT_TRUE(whole(text));
    std::vector<std::string> all = processes;
    all.insert(all.end(), threads.begin(), threads.end());
    for (const std::string& writer : all)
        for (int i = 0; i < kWrites; ++i) {
            char value[64];
            GetPrivateProfileStringA("Data", key_of(writer, i).c_str(), "<lost>", value,
                                     sizeof value, path.c_str());
            EXPECT_EQ(value, value_of(writer, i)) << key_of(writer, i);
        }
}

} // namespace

#endif
