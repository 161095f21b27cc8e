// The bound of a device file: a file larger than ORVANE_DEVICE_FILE_MAX_BYTES answers every
// query as a missing file does and refuses writes, whatever it holds; one of the bound's size is
// an ordinary device file. Sparse files give huge apparent sizes cheaply, as anyone could drop
// them into the shared data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "device_info/device_info.h"
#include "tests/support.h"
#include "tests/temp_dir.h"

namespace {

const char kDevice[] = "[DeviceInfo]\r\nDeviceName=Big\r\nType=4\r\nDeviceID=12\r\n"
                       "MaxCurrent=2.5\r\n[DeviceStrings]\r\nMStringCount=2\r\nMString0=a\r\n"
                       "MString1=b\r\n";

// Writes the device text, then makes the file size bytes long, sparse where the platform allows.
void WriteGrown(const std::string& path, uint64_t size) {
#if defined(_WIN32)
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, kDevice, sizeof kDevice - 1, &written, nullptr));
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
#else
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, kDevice, sizeof kDevice - 1), static_cast<ssize_t>(sizeof kDevice - 1));
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    close(fd);
#endif
}

// The sweep of every query, and the lists of names, which a missing file gives empty.
struct Answers {
    QueryAnswers queries;
    std::string keys, sections;
};

Answers AskEverything(const std::string& path) {
    const QueryArguments arguments{0,       "DeviceInfo", "DeviceName", "fallback ", "MaxCurrent",
                                   "'7.5'", "M",          2 * 256};
    Answers a;
    a.queries = QueryEverything(path.c_str(), arguments,
                                [](bool ok, const char* what) { EXPECT_TRUE(ok) << what; });
    char list[256];
    std::memset(list, '#', sizeof list);
    OrvaneValue(path.c_str(), "DeviceInfo", nullptr, "none", list);
    a.keys.assign(list, sizeof list);
    std::memset(list, '#', sizeof list);
    OrvaneValue(path.c_str(), nullptr, "K", "none", list);
    a.sections.assign(list, sizeof list);
    return a;
}

TEST(DeviceFileBound, ALargerFileAnswersAsAMissingOne) {
    TempDir dir;
    const Answers missing = AskEverything(dir.File("missing.ini"));
    for (const uint64_t size : {uint64_t{ORVANE_DEVICE_FILE_MAX_BYTES} + 1,
                                (uint64_t{16} << 30) + (uint64_t{300} << 20)}) {
        const std::string path = dir.File("big.ini");
        WriteGrown(path, size);
        const Answers big = AskEverything(path);
        EXPECT_EQ(big.queries.name, missing.queries.name) << size;
        EXPECT_EQ(big.queries.value, missing.queries.value) << size;
        EXPECT_EQ(big.queries.message, "") << size;
        EXPECT_EQ(big.keys, missing.keys) << size;
        EXPECT_EQ(big.sections, missing.sections) << size;
        int32_t n = -1;
        OrvaneType(path.c_str(), &n);
        EXPECT_EQ(n, 0) << size;
        float current = -1;
        OrvaneMaxCurrent(path.c_str(), &current);
        EXPECT_EQ(current, 0.0f) << size;
    }
}

TEST(DeviceFileBound, AFileOfTheBoundsSizeIsADeviceFile) {
    TempDir dir;
    const std::string path = dir.File("bound.ini");
    WriteGrown(path, ORVANE_DEVICE_FILE_MAX_BYTES);
    char name[128];
    OrvaneDeviceName(path.c_str(), name);
    EXPECT_STREQ(name, "Big");
    char text[2 * 256];
    OrvaneMessage(path.c_str(), "M", text);
    EXPECT_STREQ(text, "a\nb");
}

// A write that could take the file beyond the bound (its texts and 9 bytes more) is refused, as
// the file would then read as missing; one that cannot is stored.
TEST(DeviceFileBound, AWriteThatCouldPassTheBoundIsRefused) {
    TempDir dir;
    const std::string path = dir.File("near.ini");
    // "DeviceInfo", "Type", "5" and 9 bytes: 24 bytes of room are needed.
    WriteGrown(path, ORVANE_DEVICE_FILE_MAX_BYTES - 24);
    EXPECT_EQ(OrvaneSetValue(path.c_str(), "DeviceInfo", "Type", "5"), ORVANE_OK);
    int32_t type = 0;
    OrvaneType(path.c_str(), &type);
    EXPECT_EQ(type, 5);
    const uint64_t size = std::filesystem::file_size(path);
    EXPECT_EQ(OrvaneSetValue(path.c_str(), "DeviceInfo", "Type", "50"), ORVANE_FILE_TOO_LARGE);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    // Texts that alone exceed the bound create no file either.
    const std::string huge(ORVANE_DEVICE_FILE_MAX_BYTES, 'v');
    const std::string created = dir.File("new.ini");
    EXPECT_EQ(OrvaneSetValue(created.c_str(), "S", "K", huge.c_str()), ORVANE_FILE_TOO_LARGE);
    EXPECT_FALSE(std::filesystem::exists(created));
}

// Refused before anything is written: the file keeps its size and bytes.
TEST(DeviceFileBound, AWriteToALargerFileIsRefused) {
    TempDir dir;
    for (const uint64_t size : {uint64_t{ORVANE_DEVICE_FILE_MAX_BYTES} + 1, uint64_t{2} << 30}) {
        const std::string path = dir.File("big.ini");
        WriteGrown(path, size);
        EXPECT_EQ(OrvaneSetValue(path.c_str(), "DeviceInfo", "Type", "5"), ORVANE_FILE_TOO_LARGE)
            << size;
        EXPECT_EQ(OrvaneSetValue(path.c_str(), "New", "Key", "v"), ORVANE_FILE_TOO_LARGE) << size;
        EXPECT_EQ(std::filesystem::file_size(path), size);
        std::string head(sizeof kDevice - 1, '\0');
        std::ifstream(path, std::ios::binary)
            .read(&head[0], static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, kDevice) << size;
    }
}

} // namespace
