// Listing of a folder and lookup by identifier, on temporary folders. Tests that steer the
// shared data folder through PROGRAMDATA run on Linux only; those with an explicit folder hold
// for the platform's own file search too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "device_info/device_info.h"
#include "platform/platform.h"
#include "tests/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Set by a test just before a call: the next scratch-list-sized array allocation fails.
bool failScratchList = false;

} // namespace

// The test host's allocator fails the lookup's scratch list on request.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (failScratchList && size == ORVANE_LOOKUP_ENTRIES * ORVANE_PATH_CAPACITY) {
        failScratchList = false;
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

constexpr char kUntouched = '#';

// The caller's list block, filled with a sentinel so that every written byte shows.
class ListBlock {
public:
    ListBlock(int entries, int stride)
        : bytes_(static_cast<size_t>(entries) * static_cast<size_t>(stride), kUntouched),
          stride_(stride), start_(bytes_.data()) {}

    char** List() { return &start_; }
    int Stride() const { return stride_; }
    char* Start() const { return start_; }

    std::string Entry(int i) const {
        const char* p = &bytes_[Offset(i)];
        return std::string(p, std::find(p, p + stride_, '\0'));
    }
    // Entry i holds a terminated path and nothing after its terminator was written.
    bool OnlyPathWritten(int i) const {
        const size_t begin = Offset(i);
        const size_t end = Offset(i + 1);
        size_t p = begin;
        while (p < end && bytes_[p] != '\0')
            ++p;
        if (p == end)
            return false;
        for (++p; p < end; ++p)
            if (bytes_[p] != kUntouched)
                return false;
        return true;
    }
    bool Untouched(int i) const {
        for (size_t k = Offset(i); k < Offset(i + 1); ++k)
            if (bytes_[k] != kUntouched)
                return false;
        return true;
    }
    bool AllUntouched() const {
        for (char c : bytes_)
            if (c != kUntouched)
                return false;
        return true;
    }

private:
    // Where entry i begins.
    size_t Offset(int i) const { return static_cast<size_t>(i) * static_cast<size_t>(stride_); }

    // Members are initialised in the order of declaration, and start_ takes its value from
    // bytes_.data(), so bytes_ has to stay before start_.
    std::vector<char> bytes_;
    int stride_;
    char* start_;
};

// A folder as callers write it: ending with a backslash.
std::string FolderOf(const TempDir& dir) {
    return dir.Path().string() + "\\";
}

TempDir& FiveFiles(TempDir& dir) {
    for (const char* name : {"e.ini", "c.ini", "a.ini", "d.ini", "b.ini"})
        dir.Write(name, "[DeviceInfo]\n");
    return dir;
}

TEST(ReadOrvaneDirectory, CapacityBoundsTheEntriesAndNothingElseIsWritten) {
    TempDir dir;
    FiveFiles(dir);
    const std::string folder = FolderOf(dir);
    const char* names[] = {"a.ini", "b.ini", "c.ini", "d.ini", "e.ini"};
    struct Case {
        int32_t capacity;
        int32_t filled;
    };
    for (const Case c : {Case{2, 2}, Case{10, 5}, Case{5, 5}, Case{1, 1}}) {
        ListBlock block(10, 300);
        int32_t count = c.capacity;
        EXPECT_EQ(
            ReadOrvaneDirectory(folder.c_str(), "*.ini", block.List(), block.Stride(), &count),
            ORVANE_OK);
        EXPECT_EQ(count, c.filled) << "capacity " << c.capacity;
        for (int i = 0; i < c.filled; ++i) {
            EXPECT_EQ(block.Entry(i), folder + names[i]) << "capacity " << c.capacity;
            EXPECT_TRUE(block.OnlyPathWritten(i)) << "entry " << i;
        }
        for (int i = c.filled; i < 10; ++i)
            EXPECT_TRUE(block.Untouched(i)) << "capacity " << c.capacity << ", entry " << i;
    }
}

TEST(ReadOrvaneDirectory, TheCallersVariableIsReadNotChanged) {
    TempDir dir;
    FiveFiles(dir);
    ListBlock block(5, 261);
    char* const start = block.Start();
    int32_t count = 5;
    ReadOrvaneDirectory(FolderOf(dir).c_str(), "*", block.List(), block.Stride(), &count);
    EXPECT_EQ(*block.List(), start);
    EXPECT_EQ(count, 5); // ".", ".." and the first three files
    EXPECT_EQ(block.Entry(2), FolderOf(dir) + "a.ini");
}

TEST(ReadOrvaneDirectory, FolderIsUsedVerbatim) {
    TempDir dir;
    dir.Write("data1.ini", "");
    dir.Write("data2.ini", "");
    dir.Write("data3.txt", "");
    dir.Write("other.ini", "");
    // No trailing backslash: the search text is "...\data*.ini", and folder and name run
    // together in the listed paths.
    const std::string folder = dir.Path().string() + "\\data";
    ListBlock block(4, 261);
    int32_t count = 4;
    EXPECT_EQ(ReadOrvaneDirectory(folder.c_str(), "*.ini", block.List(), block.Stride(), &count),
              ORVANE_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(block.Entry(0), folder + "data1.ini");
    EXPECT_EQ(block.Entry(1), folder + "data2.ini");
}

TEST(ReadOrvaneDirectory, NothingToListGivesCountZero) {
    TempDir dir;
    dir.Write("a.ini", "");
    struct Case {
        std::string folder;
        const char* pattern;
    };
    const Case cases[] = {
        {FolderOf(dir) + "missing\\", "*"},
        {FolderOf(dir), "*.txt"},
        {FolderOf(dir) + "a.ini\\", "*"},
    };
    for (const Case& c : cases) {
        ListBlock block(3, 261);
        int32_t count = 3;
        EXPECT_EQ(
            ReadOrvaneDirectory(c.folder.c_str(), c.pattern, block.List(), block.Stride(), &count),
            ORVANE_OK);
        EXPECT_EQ(count, 0) << c.folder << c.pattern;
        EXPECT_TRUE(block.AllUntouched()) << c.folder << c.pattern;
    }
}

TEST(ReadOrvaneDirectory, CapacityBelowOneListsNothing) {
    TempDir dir;
    FiveFiles(dir);
    for (const int32_t capacity : {0, -1, INT32_MIN}) {
        ListBlock block(2, 261);
        int32_t count = capacity;
        EXPECT_EQ(ReadOrvaneDirectory(FolderOf(dir).c_str(), "*.ini", block.List(), block.Stride(),
                                      &count),
                  ORVANE_OK);
        EXPECT_EQ(count, 0) << capacity;
        EXPECT_TRUE(block.AllUntouched()) << capacity;
    }
}

// A path that does not fit its entry takes none: cut, it would name another file.
TEST(ReadOrvaneDirectory, PathsBeyondTheStrideAreSkipped) {
    TempDir dir;
    dir.Write("a.ini", "");
    dir.Write("bbbbbbbbbb.ini", "");
    dir.Write("c.ini", "");
    const std::string folder = FolderOf(dir);
    const int exact = static_cast<int>(folder.size() + std::strlen("a.ini") + 1);
    struct Case {
        int32_t stride;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {exact, {"a.ini", "c.ini"}},
        {exact - 1, {}},
        {exact + 9, {"a.ini", "bbbbbbbbbb.ini", "c.ini"}},
        {0, {}},
        {-exact, {}},
    };
    for (const Case& c : cases) {
        const int stride = c.stride > 0 ? c.stride : exact;
        ListBlock block(4, stride);
        int32_t count = 4;
        EXPECT_EQ(ReadOrvaneDirectory(folder.c_str(), "*.ini", block.List(), c.stride, &count),
                  ORVANE_OK);
        ASSERT_EQ(count, static_cast<int32_t>(c.listed.size())) << "stride " << c.stride;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(block.Entry(i), folder + c.listed[static_cast<size_t>(i)])
                << "stride " << c.stride;
            EXPECT_TRUE(block.OnlyPathWritten(i)) << "stride " << c.stride;
        }
        for (int i = count; i < 4; ++i)
            EXPECT_TRUE(block.Untouched(i)) << "stride " << c.stride << ", entry " << i;
    }
}

// Texts beyond 260 characters list nothing rather than search a cut text, which here would
// still find the folder's files.
TEST(ReadOrvaneDirectory, OverlongSearchTextsListNothing) {
    TempDir dir;
    dir.Write("a.ini", "");
    const std::string folder = FolderOf(dir);
    std::string longFolder = folder;
    while (longFolder.size() <= 260)
        longFolder += ".\\";
    struct Case {
        std::string folder;
        std::string pattern;
    };
    const Case cases[] = {
        {longFolder, "*"},
        {folder, std::string(300, '*')},
        {folder, std::string(260 - folder.size(), '*') + "x"},
    };
    for (const Case& c : cases) {
        ListBlock block(3, 600);
        int32_t count = 3;
        EXPECT_EQ(ReadOrvaneDirectory(c.folder.c_str(), c.pattern.c_str(), block.List(),
                                      block.Stride(), &count),
                  ORVANE_OK);
        EXPECT_EQ(count, 0) << c.folder.size() << " + " << c.pattern.size();
        EXPECT_TRUE(block.AllUntouched());
    }
    // Exactly 260 characters still search.
    ListBlock block(3, 600);
    int32_t count = 3;
    const std::string pattern = std::string(260 - folder.size(), '*');
    EXPECT_EQ(
        ReadOrvaneDirectory(folder.c_str(), pattern.c_str(), block.List(), block.Stride(), &count),
        ORVANE_OK);
    EXPECT_EQ(count, 3);
}

#ifndef _WIN32
// (On Windows the library's DLL allocates with its own runtime, which the test host cannot
// make fail.)
TEST(OrvanePath, FailedScratchListIsReportedAndPathUntouched) {
    char path[ORVANE_PATH_CAPACITY];
    std::memset(path, kUntouched, sizeof path);
    failScratchList = true;
    EXPECT_EQ(OrvanePath(12, path), ORVANE_OUT_OF_MEMORY);
    EXPECT_FALSE(failScratchList) << "the scratch list was not obtained as one block";
    failScratchList = false;
    for (char c : path)
        ASSERT_EQ(c, kUntouched);
}
#endif

#ifndef _WIN32

// A listing walks links as reads and writes do: one is followed only where its owner could
// have written the target (it is the caller's, or the owner's of the folder that holds it).
TEST(ReadOrvaneDirectory, LinksAreFollowedOnlyWhereTheirOwnerCouldListTheTarget) {
    if (geteuid() != 0)
        GTEST_SKIP() << "links of other users need the superuser";
    constexpr uid_t kOther = 4101;
    const struct Case {
        const char* what;
        bool linkIsOthers;
        bool folderIsOthers;
        bool followed;
    } cases[] = {
        {"the caller's own link", false, false, true},
        {"another user's link in the caller's folder", true, false, false},
        {"the folder owner's link", true, true, true},
    };
    for (const Case& c : cases) {
        TempDir secret;
        secret.Write("NRX7070 QX1.ini", "[DeviceInfo]\nDeviceID=1\n");
        ASSERT_EQ(chmod(secret.Path().c_str(), 0700), 0);
        TempDir shared;
        ASSERT_EQ(chmod(shared.Path().c_str(), 0777), 0);
        if (c.folderIsOthers) {
            ASSERT_EQ(chown(shared.Path().c_str(), kOther, kOther), 0);
        }
        const std::string link = shared.File("evil");
        ASSERT_EQ(symlink(secret.Path().c_str(), link.c_str()), 0);
        if (c.linkIsOthers) {
            ASSERT_EQ(lchown(link.c_str(), kOther, kOther), 0);
        }
        for (const std::string& folder : {link + "\\", link + "\\.\\"}) {
            ListBlock block(4, ORVANE_PATH_CAPACITY);
            int32_t count = 4;
            EXPECT_EQ(
                ReadOrvaneDirectory(folder.c_str(), "*", block.List(), block.Stride(), &count),
                ORVANE_OK);
            ASSERT_EQ(count, c.followed ? 3 : 0) << c.what << ": " << folder;
            if (c.followed) {
                EXPECT_EQ(block.Entry(2), folder + "NRX7070 QX1.ini") << c.what;
            }
            WIN32_FIND_DATAA record;
            SetLastError(0);
            const HANDLE search = FindFirstFileA((folder + "*").c_str(), &record);
            if (c.followed) {
                ASSERT_NE(search, INVALID_HANDLE_VALUE) << c.what;
                FindClose(search);
            } else {
                EXPECT_EQ(search, INVALID_HANDLE_VALUE) << c.what;
                EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.what;
            }
        }
        // The link itself is listed with its folder, which tells a folder only where the link
        // may be followed: a refused one tells nothing of its target.
        WIN32_FIND_DATAA record;
        const HANDLE search = FindFirstFileA(link.c_str(), &record);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << c.what;
        EXPECT_STREQ(record.cFileName, "evil") << c.what;
        EXPECT_EQ(record.dwFileAttributes,
                  c.followed ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL)
            << c.what;
        FindClose(search);
    }
}

// Points PROGRAMDATA at a folder for one test.
class ProgramData {
public:
    explicit ProgramData(const std::string& value) {
        // The old value is copied into old_ before setenv runs, because the pointer from getenv
        // may no longer be valid once the environment changes.
        const char* old = std::getenv("PROGRAMDATA");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("PROGRAMDATA", value.c_str(), 1);
    }
    // Runs also when a failed ASSERT leaves the test early, so the next test sees the variable as
    // it was.
    ~ProgramData() {
        if (had_)
            setenv("PROGRAMDATA", old_.c_str(), 1);
        else
            unsetenv("PROGRAMDATA");
    }
    // A copy would restore the variable a second time, possibly in the middle of another test.
    ProgramData(const ProgramData&) = delete;
    ProgramData& operator=(const ProgramData&) = delete;

private:
    // Kept apart from old_ because a variable set to an empty text and one that is not set are
    // restored differently.
    bool had_;
    std::string old_;
};

// A shared data folder under a temporary application-data folder.
class SharedFolder : public ::testing::Test {
protected:
    SharedFolder()
        : scope_(root_.Path().string()),
          prefix_(root_.Path().string() + GszDefProfileDir + "Orvane\\"),
          files_(root_.Path() / "OrvaneTestHost" / "Orvane") {
        std::filesystem::create_directories(files_);
    }

    // Writes a device file into the shared data folder.
    void Device(const std::string& name, const std::string& bytes) {
        root_.Write("OrvaneTestHost/Orvane/" + name, bytes);
    }
    std::string Listed(const std::string& name) const { return prefix_ + name; }

    // root_ comes first because the other three are built from its path. Destruction runs in
    // reverse, so PROGRAMDATA is restored before root_ goes away.
    TempDir root_;
    ProgramData scope_;
    std::string prefix_;
    std::filesystem::path files_;
};

std::string WithId(int id) {
    return "[DeviceInfo]\nDeviceName=Unit\nDeviceID=" + std::to_string(id) + "\n";
}

// A Linux name that holds '\\' would read as a path to a file elsewhere: it is not listed, so
// the lookup never hands out such a path.
TEST_F(SharedFolder, NamesThatReadAsPathsAreNotListed) {
    root_.Write("elsewhere.ini", WithId(9));
    std::filesystem::create_directory(files_ / "NRX7070 QX0");
    Device("NRX7070 QX0\\..\\..\\..\\elsewhere.ini", "");
    Device("NRX7070 QX1.ini", WithId(1));
    ListBlock block(4, ORVANE_PATH_CAPACITY);
    int32_t count = 4;
    EXPECT_EQ(ReadOrvaneDirectory("", "", block.List(), block.Stride(), &count), ORVANE_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(block.Entry(0), Listed("NRX7070 QX0"));
    EXPECT_EQ(block.Entry(1), Listed("NRX7070 QX1.ini"));
    char path[ORVANE_PATH_CAPACITY] = "untouched";
    EXPECT_EQ(OrvanePath(9, path), ORVANE_NOT_FOUND);
    EXPECT_STREQ(path, "untouched");
}

TEST_F(SharedFolder, DefaultsListTheDeviceFilesOfTheSharedFolder) {
    Device("NRX7070 QX2.ini", WithId(2));
    Device("NRX7070 QX1.ini", WithId(1));
    Device("nrx7070 qx3.ini", WithId(3));
    Device("NRX7070 QY4.ini", WithId(4));
    Device("NRX7070QX5.ini", WithId(5));
    Device("readme.txt", "");
    ListBlock block(8, ORVANE_PATH_CAPACITY);
    int32_t count = 8;
    EXPECT_EQ(ReadOrvaneDirectory("", "", block.List(), block.Stride(), &count), ORVANE_OK);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(block.Entry(0), Listed("NRX7070 QX1.ini"));
    EXPECT_EQ(block.Entry(1), Listed("NRX7070 QX2.ini"));
    EXPECT_EQ(block.Entry(2), Listed("nrx7070 qx3.ini"));
    // NULL texts select the defaults too.
    count = 8;
    EXPECT_EQ(ReadOrvaneDirectory(nullptr, nullptr, block.List(), block.Stride(), &count),
              ORVANE_OK);
    EXPECT_EQ(count, 3);
}

TEST_F(SharedFolder, LookupFindsTheFileOfAnIdentifier) {
    Device("NRX7070 QX-a.ini", WithId(7));
    Device("NRX7070 QX-b.ini", WithId(12));
    Device("NRX7070 QX-c.ini", WithId(30));
    char path[ORVANE_PATH_CAPACITY];
    ASSERT_EQ(OrvanePath(12, path), ORVANE_OK);
    EXPECT_EQ(std::string(path), Listed("NRX7070 QX-b.ini"));
    // The path names the file for the queries.
    char name[128];
    OrvaneDeviceName(path, name);
    EXPECT_STREQ(name, "Unit");
}

TEST_F(SharedFolder, FirstFileInSearchOrderWinsAndOnlyDeviceFilesCount) {
    Device("AAA.ini", WithId(12));
    Device("NRX7070 QX-b.ini", WithId(12));
    Device("NRX7070 QX-a.ini", WithId(12));
    char path[ORVANE_PATH_CAPACITY];
    ASSERT_EQ(OrvanePath(12, path), ORVANE_OK);
    EXPECT_EQ(std::string(path), Listed("NRX7070 QX-a.ini"));
}

TEST_F(SharedFolder, MinusOneFindsTheFirstFileWithoutAnIdentifier) {
    Device("NRX7070 QX1.ini", WithId(5));
    Device("NRX7070 QX2.ini", "[DeviceInfo]\nDeviceName=No id\n");
    Device("NRX7070 QX3.ini", "[Other]\nDeviceID=9\n");
    char path[ORVANE_PATH_CAPACITY];
    ASSERT_EQ(OrvanePath(-1, path), ORVANE_OK);
    EXPECT_EQ(std::string(path), Listed("NRX7070 QX2.ini"));
}

// A file beyond the bound of a device file is no device file, whatever it holds: a sparse one
// of 16 GiB that sorts first and begins with the wanted identifier is passed by, and -1, which
// a file that cannot be read would match, does not find it either.
TEST_F(SharedFolder, LookupPassesByAFileBeyondTheBound) {
    Device("NRX7070 QX!.ini", WithId(12));
    std::filesystem::resize_file(files_ / "NRX7070 QX!.ini", uint64_t{16} << 30);
    Device("NRX7070 QX1.ini", WithId(12));
    Device("NRX7070 QX2.ini", "[DeviceInfo]\nDeviceName=No id\n");
    char path[ORVANE_PATH_CAPACITY];
    ASSERT_EQ(OrvanePath(12, path), ORVANE_OK);
    EXPECT_EQ(std::string(path), Listed("NRX7070 QX1.ini"));
    ASSERT_EQ(OrvanePath(-1, path), ORVANE_OK);
    EXPECT_EQ(std::string(path), Listed("NRX7070 QX2.ini"));
}

TEST_F(SharedFolder, NoMatchReturnsTwoAndLeavesPathUntouched) {
    char path[ORVANE_PATH_CAPACITY];
    std::memset(path, kUntouched, sizeof path);
    EXPECT_EQ(OrvanePath(12, path), ORVANE_NOT_FOUND); // empty folder
    Device("NRX7070 QX1.ini", WithId(5));
    Device("other.ini", WithId(12));
    EXPECT_EQ(OrvanePath(12, path), ORVANE_NOT_FOUND);
    for (char c : path)
        ASSERT_EQ(c, kUntouched);
}

TEST_F(SharedFolder, OnlyTheFirstThousandFilesAreExamined) {
    for (int i = 0; i < 1001; ++i) {
        const int id = i == 999 ? 7 : i == 1000 ? 8 : 0;
        Device("NRX7070 QX" + std::to_string(10000 + i) + ".ini", WithId(id));
    }
    char path[ORVANE_PATH_CAPACITY];
    ASSERT_EQ(OrvanePath(7, path), ORVANE_OK);
    EXPECT_EQ(std::string(path), Listed("NRX7070 QX10999.ini"));
    EXPECT_EQ(OrvanePath(8, path), ORVANE_NOT_FOUND);
}

TEST_F(SharedFolder, OverlongSharedFolderPathsAreSkipped) {
    // The shared folder and a name of 260 characters fit; one more does not.
    const std::string stem = "NRX7070 QX";
    const size_t fits = 260 - prefix_.size() - stem.size();
    Device(stem + std::string(fits, 'a'), WithId(3));
    Device(stem + std::string(fits + 1, 'b'), WithId(3));
    ListBlock block(3, 600);
    int32_t count = 3;
    EXPECT_EQ(ReadOrvaneDirectory("", "", block.List(), block.Stride(), &count), ORVANE_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(block.Entry(0), Listed(stem + std::string(fits, 'a')));
    EXPECT_TRUE(block.Untouched(1));
}

// Each call has its own search and scratch list: threads listing and looking up at once get
// what one thread gets alone.
class ThreadedSharedFolder : public SharedFolder {};

TEST_F(ThreadedSharedFolder, LookupsAgree) {
    for (int i = 0; i < 300; ++i)
        Device("NRX7070 QX" + std::to_string(1000 + i) + ".ini", WithId(i));
    std::vector<std::thread> threads;
    std::vector<std::string> found(8);
    std::vector<int32_t> counts(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            char path[ORVANE_PATH_CAPACITY] = "";
            for (int round = 0; round < 5; ++round) {
                if (OrvanePath(299 - t, path) != ORVANE_OK)
                    return;
                ListBlock block(400, ORVANE_PATH_CAPACITY);
                int32_t count = 400;
                ReadOrvaneDirectory("", "", block.List(), block.Stride(), &count);
                counts[static_cast<size_t>(t)] = count;
            }
            found[static_cast<size_t>(t)] = path;
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(found[static_cast<size_t>(t)],
                  Listed("NRX7070 QX" + std::to_string(1000 + 299 - t) + ".ini"));
        EXPECT_EQ(counts[static_cast<size_t>(t)], 300);
    }
}

// A failing application-data folder query: its code passes through untouched, nothing listed
// and no file read.
TEST(SharedFolderQuery, FailureIsPassedOn) {
    TempDir dir;
    const std::string blocker = dir.Write("file", "");
    ProgramData scope(blocker + "/programdata");
    const OrvaneStatus pathNotFound = 0x80070003u;

    ListBlock block(3, 261);
    int32_t count = 3;
    EXPECT_EQ(ReadOrvaneDirectory("", "*", block.List(), block.Stride(), &count), pathNotFound);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(block.AllUntouched());

    char path[ORVANE_PATH_CAPACITY];
    std::memset(path, kUntouched, sizeof path);
    EXPECT_EQ(OrvanePath(-1, path), pathNotFound);
    for (char c : path)
        ASSERT_EQ(c, kUntouched);

    // An explicit folder needs no query.
    count = 3;
    EXPECT_EQ(ReadOrvaneDirectory(FolderOf(dir).c_str(), "*", block.List(), block.Stride(), &count),
              ORVANE_OK);
    EXPECT_EQ(count, 3);
}

#endif

#ifdef _WIN32

// The DLL's lookup beside a file beyond the bound of a device file, in the system's shared data
// folder of the test host, which no other test of the DLL uses: a file that sorts first and
// holds the wanted identifier is passed by unread, just beyond the bound and sparse at 16 GiB
// and 2 MiB (of which Wine's reader would read 2 MiB), and -1 does not find it either.
TEST(OrvanePath, PassesByAFileBeyondTheBound) {
    char common[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                               SHGFP_TYPE_CURRENT, common),
              S_OK);
    const std::filesystem::path folder =
        std::filesystem::path(common) / "OrvaneTestHost" / "Orvane";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    std::ofstream((folder / "NRX7070 QX1.ini").string(), std::ios::binary)
        << "[DeviceInfo]\r\nDeviceID=12\r\n";
    const std::string huge = (folder / "NRX7070 QX!.ini").string();
    for (const LONGLONG size :
         {LONGLONG{ORVANE_DEVICE_FILE_MAX_BYTES} + 1, (LONGLONG{16} << 30) + (LONGLONG{2} << 20)}) {
        std::ofstream(huge, std::ios::binary | std::ios::trunc)
            << "[DeviceInfo]\r\nDeviceID=12\r\n";
        const HANDLE file =
            CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = size;
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
        char path[ORVANE_PATH_CAPACITY];
        EXPECT_EQ(OrvanePath(12, path), ORVANE_OK) << size;
        EXPECT_EQ(std::string(path),
                  std::string(common) + "\\OrvaneTestHost\\Orvane\\NRX7070 QX1.ini")
            << size;
        EXPECT_EQ(OrvanePath(-1, path), ORVANE_NOT_FOUND) << size;
    }
    std::filesystem::remove_all(folder.parent_path(), ignored);
}

#endif

} // namespace
