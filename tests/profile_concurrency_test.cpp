// Writers in several threads and several processes edit different keys of one file at once:
// every write survives (each read-modify-write is serialised), and readers running meanwhile
// always see a whole file, in which a key that every version holds is never absent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/platform.h"
#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kWrites = 15;
const std::string kHead = "; shared file\r\n[Keep]\r\nSentinel=yes\r\n[Data]\r\n";

std::string KeyOf(const std::string& writer, int i) {
    return writer + "K" + std::to_string(i);
}

std::string ValueOf(const std::string& writer, int i) {
    return "v" + writer + std::to_string(i);
}

// Each key is written twice (first a placeholder, then its value), so that writers also
// replace lines, not only add them.
bool WriteAll(const std::string& path, const std::string& writer) {
    for (int i = 0; i < kWrites; ++i) {
        const std::string key = KeyOf(writer, i);
        if (!WriteProfileValue("Data", key.c_str(), "placeholder", path.c_str()) ||
            !WriteProfileValue("Data", key.c_str(), ValueOf(writer, i).c_str(), path.c_str()))
            return false;
    }
    return true;
}

// The argument is the writer's name, a space and the file's path.
ORVANE_CHILD(ConcurrentWriter) {
    const size_t space = argument.find(' ');
    return WriteAll(argument.substr(space + 1), argument.substr(0, space)) ? 0 : 1;
}

// A whole file: the head, then only complete key lines.
bool Whole(const std::string& text) {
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

// The file's bytes, read as the platform's reader opens it, except that on Windows the file is
// shared for deletion too: a reader that does not share it cannot open the file during the
// instant in which a rename holds it (that is the key reader's to show).
std::string ReadBytes(const std::string& path) {
#if defined(_WIN32)
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string text;
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
#else
    return TempDir::Read(path);
#endif
}

// On Windows a file that a reader holds open cannot be replaced, and the writer tries again
// for a bounded time only: a reader that never paused would hold every writer off until its
// retries ran out (reported as the file in use). Hosts read between other work.
void Pause() {
#if defined(_WIN32)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
}

TEST(ThreadedProfileWrites, ThreadsAndProcessesLoseNoWrite) {
    TempDir dir;
    const std::string path = dir.Write("shared.ini", kHead);
    const std::vector<std::string> processes = {"P0", "P1", "P2"};
    const std::vector<std::string> threads = {"T0", "T1", "T2"};

    // The processes start before any thread does.
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (const std::string& name : processes) {
        children.push_back(std::make_unique<ChildProcess>("ConcurrentWriter", name + " " + path));
        ASSERT_TRUE(children.back()->Started());
    }

    // One reader asks the platform's reader for a key that every version holds, the other
    // reads the file's bytes.
    std::atomic<bool> writing{true};
    std::atomic<int> absent{0};
    std::atomic<int> broken{0};
    std::atomic<int> reads{0};
    std::thread keyReader([&] {
        while (writing) {
            char sentinel[8];
            GetPrivateProfileStringA("Keep", "Sentinel", "", sentinel, sizeof sentinel,
                                     path.c_str());
            absent += std::string(sentinel) != "yes";
            ++reads;
            Pause();
        }
    });
    std::thread byteReader([&] {
        while (writing) {
            broken += !Whole(ReadBytes(path));
            Pause();
        }
    });
    std::vector<std::thread> writers;
    std::atomic<int> failed{0};
    for (const std::string& name : threads)
        writers.emplace_back([&, name] {
            if (!WriteAll(path, name))
                ++failed;
        });
    for (std::thread& t : writers)
        t.join();
    for (const auto& child : children)
        EXPECT_EQ(child->Wait(), 0) << "a process's write failed";
    writing = false;
    keyReader.join();
    byteReader.join();

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(absent, 0) << "of " << reads << " reads";
    EXPECT_EQ(broken, 0);
    const std::string text = TempDir::Read(path);
    EXPECT_TRUE(Whole(text));
    std::vector<std::string> all = processes;
    all.insert(all.end(), threads.begin(), threads.end());
    for (const std::string& writer : all)
        for (int i = 0; i < kWrites; ++i) {
            char value[64];
            GetPrivateProfileStringA("Data", KeyOf(writer, i).c_str(), "<lost>", value,
                                     sizeof value, path.c_str());
            EXPECT_EQ(value, ValueOf(writer, i)) << KeyOf(writer, i);
        }
}

#ifndef _WIN32
// The same where the file has a second link, so that each write goes in place through a
// journal: writers through either name, in threads and processes, take turns and lose nothing,
// and a reader never misses a key.
TEST(ThreadedProfileWrites, WritersInPlaceThroughTwoLinksLoseNoWrite) {
    if (TempDir::Read("/proc/sys/fs/protected_hardlinks") != "1\n")
        GTEST_SKIP() << "where the kernel lets anyone link any file, links are not kept";
    TempDir dir;
    const std::string path = dir.Write("shared.ini", kHead);
    const std::string other = dir.File("shared link.ini");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    std::vector<std::unique_ptr<ChildProcess>> children;
    children.push_back(std::make_unique<ChildProcess>("ConcurrentWriter", "P0 " + path));
    children.push_back(std::make_unique<ChildProcess>("ConcurrentWriter", "P1 " + other));
    std::atomic<bool> writing{true};
    std::atomic<int> absent{0};
    std::atomic<int> reads{0};
    std::thread keyReader([&] {
        while (writing) {
            char sentinel[8];
            GetPrivateProfileStringA("Keep", "Sentinel", "", sentinel, sizeof sentinel,
                                     (reads % 2 == 0 ? path : other).c_str());
            absent += std::string(sentinel) != "yes";
            ++reads;
        }
    });
    std::atomic<int> failed{0};
    std::thread t0([&] { failed += WriteAll(path, "T0") ? 0 : 1; });
    std::thread t1([&] { failed += WriteAll(other, "T1") ? 0 : 1; });
    t0.join();
    t1.join();
    for (const auto& child : children)
        EXPECT_EQ(child->Wait(), 0) << "a process's write failed";
    writing = false;
    keyReader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(absent, 0) << "of " << reads << " reads";
    EXPECT_TRUE(Whole(TempDir::Read(other)));
    for (const char* writer : {"P0", "P1", "T0", "T1"})
        for (int i = 0; i < kWrites; ++i) {
            char value[64];
            GetPrivateProfileStringA("Data", KeyOf(writer, i).c_str(), "<lost>", value,
                                     sizeof value, path.c_str());
            EXPECT_EQ(value, ValueOf(writer, i)) << KeyOf(writer, i);
        }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"shared link.ini", "shared.ini"}));
}
#endif

} // namespace
