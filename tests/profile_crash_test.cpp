// A writer killed at any moment leaves the file whole: either the content before the write or
// the content after it, with every unrelated key intact. On a small file and on one of 200 KB,
// whose copy takes long enough for most kills to land inside a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/child_process.h"
#include "tests/temp_dir.h"
#include "tests/wine_unix.h"

#ifndef _WIN32
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "tests/other_user.h"
#endif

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

// The step whose content (as the function gives it) the text holds, or -1.
long StepOf(const std::string& text, size_t tail,
            std::string (*contentOf)(long, size_t) = ContentOf) {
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
    if (digits == 0 || text != contentOf(step, tail))
        return -1;
    return step;
}

// Writes the counter from the step after the one the file holds, without end.
int WriteCounterFrom(const std::string& path) {
    char value[30000];
    GetPrivateProfileStringA("S", "Counter", "", value, sizeof value, path.c_str());
    long step = 0;
    for (const char* p = value + std::string(value).find_first_not_of('x'); *p >= '0' && *p <= '9';
         ++p)
        step = step * 10 + (*p - '0');
    for (long i = step + 1;; ++i)
        if (!WriteProfileValue("S", "Counter", ValueOf(i).c_str(), path.c_str()))
            return 1;
}

// The argument is the file's path.
ORVANE_CHILD(CrashTestWriter) {
    return WriteCounterFrom(argument);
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
    while (StepOf(TempDir::Read(path), tail) <= step) {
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
        const std::string path = dir.Write("NRX7070 QX1.ini", ContentOf(0, tail));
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

            const long now = StepOf(TempDir::Read(path), tail);
            ASSERT_GE(now, step) << "file of " << tail << " bytes, after kill " << kill
                                 << ": cut, mixed or older content";
            step = now;
        }
        // A killed writer may leave its temporary file and (on Linux) its lock file, but one of
        // each, hidden from every listing of device files, and the next write clears them.
        const std::vector<std::string> left = dir.Names();
        ASSERT_LE(left.size(), 3u);
        for (const std::string& name : left)
            if (name != "NRX7070 QX1.ini") {
                EXPECT_EQ(name.rfind(".NRX7070 QX1.ini.", 0), 0u) << name;
                EXPECT_TRUE(name.substr(name.size() - 5) == ".~tmp" ||
                            name == ".NRX7070 QX1.ini.~lock")
                    << name;
            }
        EXPECT_TRUE(WriteProfileValue("S", "Counter", "done", path.c_str()));
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"NRX7070 QX1.ini"});
    }
}

#if defined(_WIN32)

// The ways the DLL puts a file in place beyond the usual rename: a UTF-16 file edited by the
// platform's writer in a copy that is renamed over it, a file with a second link rewritten in
// place through a journal, both at once, and a folder that takes no new file (set up by making
// the folder immutable on the Unix side under Wine), where the file is rewritten in place
// without a journal, which is not crash-safe.
enum class WindowsMode { kUtf16, kTwoLinks, kUtf16TwoLinks, kClosedFolder };

struct WindowsModeCase {
    WindowsMode mode;
    const char* name;
    bool utf16;
    bool crashSafe;
};

const WindowsModeCase kWindowsModes[] = {
    {WindowsMode::kUtf16, "Utf16", true, true},
    {WindowsMode::kTwoLinks, "TwoLinks", false, true},
    {WindowsMode::kUtf16TwoLinks, "Utf16TwoLinks", true, true},
    {WindowsMode::kClosedFolder, "FolderThatTakesNoFile", false, false},
};

// The platform's writer drops blank lines: the content of a UTF-16 file has none.
std::string WideContentOf(long step, size_t tail) {
    std::string text = ContentOf(step, tail);
    text.erase(text.find("\r\n\r\n"), 2);
    return text;
}

std::string Utf16(const std::string& text) {
    std::string wide = "\xFF\xFE";
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// The step of the file's bytes in the mode, or -1.
long FileStep(const WindowsModeCase& mode, const std::string& path, size_t tail) {
    const std::string bytes = TempDir::Read(path);
    if (!mode.utf16)
        return StepOf(bytes, tail);
    if (bytes.size() % 2 != 0 || bytes.compare(0, 2, "\xFF\xFE") != 0)
        return -1;
    std::string text;
    for (size_t i = 2; i < bytes.size(); i += 2) {
        if (bytes[i + 1] != '\0')
            return -1;
        text += bytes[i];
    }
    return StepOf(text, tail, WideContentOf);
}

// A folder made immutable for the time of a test: no one, the superuser included, may create a
// file in it, and its files may still be written.
class ClosedFolder {
public:
    explicit ClosedFolder(const std::filesystem::path& folder)
        : folder_(folder), unix_(WineUnixPath(folder)) {
        closed_ = !unix_.empty() && StartUnixProgram("/usr/bin/chattr +i " + unix_) && Await(false);
    }
    ~ClosedFolder() {
        if (closed_ && StartUnixProgram("/usr/bin/chattr -i " + unix_))
            Await(true);
        // A probe made just before the folder closed could not be removed then.
        for (int i = 0; i < probes_; ++i)
            DeleteFileA(Probe(i).c_str());
    }
    bool Closed() const { return closed_; }

private:
    std::string Probe(int i) const { return (folder_ / ("probe" + std::to_string(i))).string(); }

    // Waits (at most 30 seconds) until a file can, or cannot, be made in the folder. Each try
    // makes a new name, since the folder can close between the making and the removal of one.
    bool Await(bool takesFiles) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            const std::string probe = Probe(probes_++);
            const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            const bool made = file != INVALID_HANDLE_VALUE;
            if (made) {
                CloseHandle(file);
                DeleteFileA(probe.c_str());
            }
            if (made == takesFiles)
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::filesystem::path folder_;
    std::string unix_;
    int probes_ = 0;
    bool closed_ = false;
};

class WindowsCrashSafetyByMode : public testing::TestWithParam<WindowsModeCase> {};

// Killed at random moments of its writes, a writer leaves the old or the new file, once the
// next write has rolled a journal forward; a reader at once sees it whole where the file is
// replaced. Where the folder takes no file the file is written all the same, and only the
// bytes before the first changed line are sure to stay.
TEST_P(WindowsCrashSafetyByMode, KilledWriterLeavesTheOldOrTheNewFile) {
    const WindowsModeCase& mode = GetParam();
    constexpr size_t kTail = 64000;
    constexpr int kKillCount = 30;
    TempDir dir;
    const std::string path = dir.Write(
        "NRX7070 QX1.ini", mode.utf16 ? Utf16(WideContentOf(0, kTail)) : ContentOf(0, kTail));
    if (mode.mode == WindowsMode::kTwoLinks || mode.mode == WindowsMode::kUtf16TwoLinks) {
        ASSERT_TRUE(
            CreateHardLinkA(dir.File("NRX7070 QX1 copy.ini").c_str(), path.c_str(), nullptr));
    }
    const std::vector<std::string> names = dir.Names();
    std::unique_ptr<ClosedFolder> closed;
    if (mode.mode == WindowsMode::kClosedFolder) {
        closed = std::make_unique<ClosedFolder>(dir.Path());
        if (!closed->Closed())
            GTEST_SKIP() << "the folder cannot be closed here (chattr as the superuser under Wine)";
    }
    std::mt19937 random(2027);
    long step = 0;
    int torn = 0;
    for (int kill = 0; kill < kKillCount; ++kill) {
        ChildProcess writer("CrashTestWriter", path);
        ASSERT_TRUE(writer.Started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (FileStep(mode, path, kTail) <= step) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no write landed";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        writer.Kill();
        ASSERT_EQ(writer.Wait(), ChildProcess::kKilled) << "the writer failed on its own";
        if (mode.mode == WindowsMode::kUtf16) {
            ASSERT_GE(FileStep(mode, path, kTail), step) << "a reader saw a cut file " << kill;
        }
        // A write that changes nothing rolls a journal forward.
        ASSERT_TRUE(WriteProfileValue("Keep", "A", "1", path.c_str())) << kill;
        const long now = FileStep(mode, path, kTail);
        if (!mode.crashSafe && now < 0) {
            ++torn;
            std::ofstream(path, std::ios::binary | std::ios::trunc) << ContentOf(step + 1, kTail);
            step = step + 1;
            continue;
        }
        ASSERT_GE(now, step) << "after kill " << kill << ": cut, mixed or older content";
        step = now;
    }
    if (!mode.crashSafe)
        std::cout << "[ note ] " << torn << " of " << kKillCount << " kills left the file torn\n";
    closed.reset();
    // No journal stays, and at most one temporary file of a killed writer.
    std::vector<std::string> left = dir.Names();
    for (const std::string& name : names)
        left.erase(std::remove(left.begin(), left.end(), name), left.end());
    ASSERT_LE(left.size(), 1u);
    if (!left.empty()) {
        EXPECT_EQ(left[0].substr(left[0].size() - 5), ".~tmp") << left[0];
    }
}

// Readers beside a writer in each mode: where the file is replaced they never miss a key that
// every version holds; where it is written in place, the platform's reader reads the file as it
// is rewritten and can (counted, not judged).
TEST_P(WindowsCrashSafetyByMode, ReadersBesideAWriter) {
    const WindowsModeCase& mode = GetParam();
    constexpr size_t kTail = 64000;
    TempDir dir;
    const std::string path = dir.Write(
        "NRX7070 QX1.ini", mode.utf16 ? Utf16(WideContentOf(0, kTail)) : ContentOf(0, kTail));
    const bool linked =
        mode.mode == WindowsMode::kTwoLinks || mode.mode == WindowsMode::kUtf16TwoLinks;
    if (linked) {
        ASSERT_TRUE(
            CreateHardLinkA(dir.File("NRX7070 QX1 copy.ini").c_str(), path.c_str(), nullptr));
    }
    std::unique_ptr<ClosedFolder> closed;
    if (mode.mode == WindowsMode::kClosedFolder) {
        closed = std::make_unique<ClosedFolder>(dir.Path());
        if (!closed->Closed())
            GTEST_SKIP() << "the folder cannot be closed here (chattr as the superuser under Wine)";
    }
    ChildProcess writer("CrashTestWriter", path);
    ASSERT_TRUE(writer.Started());
    // Reads until the writer has made 30 writes (or 30 seconds passed), pausing between reads
    // as hosts do, since a reader that holds the file open holds off a rename.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    long last = 0;
    int writes = 0;
    int reads = 0;
    int missed = 0;
    while (writes < 30 && std::chrono::steady_clock::now() < deadline) {
        char value[8];
        GetPrivateProfileStringA("S", "C", "<absent>", value, sizeof value, path.c_str());
        missed += std::string(value) == "3" ? 0 : 1;
        ++reads;
        const long now = FileStep(mode, path, kTail);
        if (now > last) {
            ++writes;
            last = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.Kill();
    writer.Wait();
    EXPECT_GE(writes, 30) << "the writer did not get going";
    if (mode.utf16 && !linked)
        EXPECT_EQ(missed, 0) << "of " << reads << " reads";
    else
        std::cout << "[ note ] " << missed << " of " << reads << " reads missed the key\n";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsCrashSafetyByMode, testing::ValuesIn(kWindowsModes),
                         [](const testing::TestParamInfo<WindowsModeCase>& mode) {
                             return std::string(mode.param.name);
                         });

#endif

#ifndef _WIN32

// The ways a Linux writer puts a file in place, and how each is set up: a new file renamed
// over the old one, or a rewrite in place through a journal (a second link, another user's
// file in a sticky folder, more extended attributes than a copy carries), or in place without
// a journal (a folder where the writer may create nothing), which is not crash-safe.
enum class Mode { kRenamed, kTwoLinks, kStickyFolder, kAttributes, kReadOnlyFolder };

struct ModeCase {
    Mode mode;
    const char* name;
    bool needsSuperuser;
    bool crashSafe;
};

const ModeCase kModes[] = {
    {Mode::kRenamed, "Renamed", false, true},
    {Mode::kTwoLinks, "TwoLinks", false, true},
    {Mode::kStickyFolder, "StickyFolderOfAnotherUser", true, true},
    {Mode::kAttributes, "MoreAttributesThanACopyCarries", false, true},
    {Mode::kReadOnlyFolder, "ReadOnlyFolder", true, false},
};

// The writer's user, group and file: "uid gid path".
struct Writer {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string path;

    std::string Argument() const {
        return std::to_string(uid) + " " + std::to_string(gid) + " " + path;
    }
};

// Runs as the user and group of the argument (with the lab group), then writes the counter.
ORVANE_CHILD(CrashTestWriterAs) {
    uid_t uid = 0;
    gid_t gid = 0;
    int used = 0;
    if (sscanf(argument.c_str(), "%u %u %n", &uid, &gid, &used) != 2)
        return 2;
    const gid_t groups[] = {kLab};
    if (uid != 0 && (setgroups(1, groups) != 0 || setresgid(gid, gid, gid) != 0 ||
                     setresuid(uid, uid, uid) != 0))
        return 2;
    return WriteCounterFrom(argument.substr(static_cast<size_t>(used)));
}

// Sets up the file of a mode in dir; an empty path where this machine cannot give the mode.
Writer SetUpMode(const TempDir& dir, Mode mode, const std::string& content) {
    Writer writer;
    writer.path = dir.Write("NRX7070 QX1.ini", content);
    const char* path = writer.path.c_str();
    switch (mode) {
    case Mode::kRenamed:
        break;
    case Mode::kTwoLinks:
        if (TempDir::Read("/proc/sys/fs/protected_hardlinks") != "1\n" ||
            link(path, dir.File("NRX7070 QX1 copy.ini").c_str()) != 0)
            writer.path.clear();
        break;
    case Mode::kStickyFolder:
        // Alice's file, which the lab may write, in a folder everyone may create in; Bob of the
        // lab writes it, and may not replace it.
        writer.uid = kBob;
        writer.gid = kBob;
        if (chmod(dir.Path().c_str(), 01777) != 0 || chown(path, kAlice, kLab) != 0 ||
            chmod(path, 0664) != 0)
            writer.path.clear();
        break;
    case Mode::kAttributes:
        // Names beyond what the copy reads at once.
        for (int i = 0; i < 20; ++i) {
            const std::string name = "user.calibration-record-of-the-lab-number-" +
                                     std::to_string(i) + std::string(20, 'n');
            if (setxattr(path, name.c_str(), "1", 1, 0) != 0) {
                writer.path.clear();
                break;
            }
        }
        break;
    case Mode::kReadOnlyFolder:
        writer.uid = kAlice;
        writer.gid = kAlice;
        if (chmod(path, 0666) != 0 || chmod(dir.Path().c_str(), 0555) != 0)
            writer.path.clear();
        break;
    }
    return writer;
}

class ProfileCrashSafetyByMode : public testing::TestWithParam<ModeCase> {};

std::string ReadValue(const std::string& path, const char* key, const char* section = "S") {
    std::vector<char> value(70000);
    GetPrivateProfileStringA(section, key, "<absent>", value.data(),
                             static_cast<DWORD>(value.size()), path.c_str());
    return value.data();
}

// Killed at random moments of its writes, a writer leaves the old or the new file: as readers
// see it at once, and as the next write finds and leaves it, with nothing else beside it.
TEST_P(ProfileCrashSafetyByMode, KilledWriterLeavesTheOldOrTheNewFile) {
    const ModeCase& mode = GetParam();
    if (mode.needsSuperuser && geteuid() != 0)
        GTEST_SKIP() << "acting as other users needs the superuser";
    constexpr size_t kTail = 64000;
    constexpr int kKillCount = 80;
    TempDir dir;
    const Writer writer = SetUpMode(dir, mode.mode, ContentOf(0, kTail));
    if (writer.path.empty())
        GTEST_SKIP() << "this machine cannot set up the mode";
    const std::string& path = writer.path;
    const std::vector<std::string> names = dir.Names();
    std::mt19937 random(2027);
    long step = 0;
    int torn = 0;
    for (int kill = 0; kill < kKillCount; ++kill) {
        ChildProcess child("CrashTestWriterAs", writer.Argument());
        ASSERT_TRUE(child.Started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ReadValue(path, "Counter") == ValueOf(step)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no write landed";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A write in place lasts a journal's grace period and more: the kills spread over it.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        child.Kill();
        ASSERT_EQ(child.Wait(), ChildProcess::kKilled) << "the writer failed on its own";

        if (!mode.crashSafe) {
            // Only the bytes before the first changed line are sure to stay.
            const std::string text = TempDir::Read(path);
            ASSERT_EQ(text.compare(0, 30, ContentOf(0, kTail), 0, 30), 0) << kill;
            const long now = StepOf(text, kTail);
            torn += now < 0 ? 1 : 0;
            if (now < 0) // set right for the next writer
                std::ofstream(path, std::ios::binary | std::ios::trunc)
                    << ContentOf(step + 1, kTail);
            step = now < 0 ? step + 1 : now;
            continue;
        }
        // Readers see a whole file before anyone recovers it...
        const std::string counter = ReadValue(path, "Counter");
        ASSERT_EQ(ReadValue(path, "C"), "3") << kill;
        ASSERT_TRUE(ReadValue(path, "D", "Tail") == std::string(kTail, 'd')) << kill;
        // ... and a write that changes nothing leaves it whole on disk.
        ASSERT_TRUE(WriteProfileValue("Keep", "A", "1", path.c_str()));
        const long now = StepOf(TempDir::Read(path), kTail);
        ASSERT_GE(now, step) << "after kill " << kill << ": cut, mixed or older content";
        ASSERT_EQ(counter, ValueOf(now)) << kill;
        step = now;
    }
    if (!mode.crashSafe)
        std::cout << "[ note ] " << torn << " of " << kKillCount << " kills left the file torn\n";
    // No journal stays, and at most one temporary file of a killed writer.
    std::vector<std::string> left = dir.Names();
    for (const std::string& name : names)
        left.erase(std::remove(left.begin(), left.end(), name), left.end());
    ASSERT_LE(left.size(), 1u);
    if (!left.empty()) {
        EXPECT_EQ(left[0].substr(left[0].size() - 5), ".~tmp") << left[0];
    }
    chmod(dir.Path().c_str(), 0755);
}

// Readers beside a writer in each mode never miss a key that every version of the file holds.
TEST_P(ProfileCrashSafetyByMode, ReadersBesideAWriterNeverMissAKey) {
    const ModeCase& mode = GetParam();
    if (mode.needsSuperuser && geteuid() != 0)
        GTEST_SKIP() << "acting as other users needs the superuser";
    constexpr size_t kTail = 64000;
    TempDir dir;
    const Writer writer = SetUpMode(dir, mode.mode, ContentOf(0, kTail));
    if (writer.path.empty())
        GTEST_SKIP() << "this machine cannot set up the mode";
    ChildProcess child("CrashTestWriterAs", writer.Argument());
    ASSERT_TRUE(child.Started());
    // Reads until the writer has made 30 writes (or 30 seconds passed).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string last = ValueOf(0);
    int writes = 0;
    int reads = 0;
    int missed = 0;
    while (writes < 30 && std::chrono::steady_clock::now() < deadline) {
        char value[8];
        GetPrivateProfileStringA("S", "C", "<absent>", value, sizeof value, writer.path.c_str());
        missed += std::string(value) == "3" ? 0 : 1;
        ++reads;
        if (reads % 64 == 0) {
            const std::string counter = ReadValue(writer.path, "Counter");
            if (counter != last) {
                ++writes;
                last = counter;
            }
        }
    }
    child.Kill();
    child.Wait();
    chmod(dir.Path().c_str(), 0755);
    EXPECT_GE(writes, 30) << "the writer did not get going";
    if (mode.crashSafe)
        EXPECT_EQ(missed, 0) << "of " << reads << " reads";
    else
        std::cout << "[ note ] " << missed << " of " << reads << " reads missed the key\n";
}

// A name too long for a temporary name to hold it whole still has temporary names of its own,
// so that what killed writers leave goes with the next write.
TEST(ProfileCrashSafety, TemporariesOfALongNameGoWithTheNextWrite) {
    constexpr size_t kTail = 200000;
    TempDir dir;
    const std::string path = dir.Write(std::string(250, 'n') + ".ini", ContentOf(0, kTail));
    std::mt19937 random(11);
    for (int kill = 0; kill < 30; ++kill) {
        const std::string before = ReadValue(path, "Counter");
        ChildProcess child("CrashTestWriter", path);
        ASSERT_TRUE(child.Started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ReadValue(path, "Counter") == before) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no write landed";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
        child.Kill();
        ASSERT_EQ(child.Wait(), ChildProcess::kKilled);
        // The file, and at most a temporary file and the lock file of the killed writer.
        ASSERT_LE(dir.Names().size(), 3u) << "more than one temporary file after kill " << kill;
    }
    EXPECT_TRUE(WriteProfileValue("S", "Counter", "done", path.c_str()));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{std::string(250, 'n') + ".ini"});
}

INSTANTIATE_TEST_SUITE_P(Linux, ProfileCrashSafetyByMode, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<ModeCase>& mode) {
                             return std::string(mode.param.name);
                         });

#endif

} // namespace
