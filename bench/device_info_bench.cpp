// Device-information queries beside the floor no implementation can beat on the target: the
// same number of bare open/read/close calls of the same files (CreateFileA, ReadFile and
// CloseHandle on Windows).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <shlobj.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "bench/harness.h"
#include "device_info/device_info.h"

namespace fs = std::filesystem;

namespace {

const char kTypicalFile[] = "[DeviceInfo]\r\n"
                            "DeviceName=Precision Source 2450\r\n"
                            "Type=7\r\n"
                            "DeviceID=%d\r\n"
                            "NumIRanges=3\r\n"
                            "MaxCurrent=0.105\r\n"
                            "MaxVoltage=210\r\n"
                            "\r\n"
                            "[IRange0]\r\nRangeMaxFreq=1000\r\n\r\n"
                            "[IRange1]\r\nRangeMaxFreq=250.5\r\n\r\n"
                            "[IRange2]\r\nRangeMaxFreq=10\r\n\r\n"
                            "[DeviceStrings]\r\n"
                            "WarningStringCount=2\r\n"
                            "WarningString0=Output is live.\r\n"
                            "WarningString1=Disconnect before service.\r\n";

constexpr int kFiles = ORVANE_LOOKUP_ENTRIES;
// The identifier that only the last file in search order holds, so that a lookup reads all.
constexpr int kLastIdentifier = 70700;

void WriteDeviceFile(const std::string& path, int identifier) {
    char text[sizeof kTypicalFile + 16];
    std::snprintf(text, sizeof text, kTypicalFile, identifier);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

[[noreturn]] void Fail(const char* problem) {
    std::fprintf(stderr, "orvane_bench: %s\n", problem);
    std::exit(1);
}

// The common application-data folder where the library looks for the shared data folder:
// PROGRAMDATA, pointed at a folder of our own on Linux; the system's on Windows.
fs::path DataRoot() {
#if defined(_WIN32)
    char folder[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) !=
        S_OK)
        Fail("no common application-data folder");
    return fs::path(folder);
#else
    // One folder per process: builds side by side may run their benchmarks at the same time.
    const fs::path root = fs::temp_directory_path() / ("orvane-bench-" + std::to_string(getpid()));
    setenv("PROGRAMDATA", root.c_str(), 1);
    return root;
#endif
}

// The shared data folder of the host with 1000 device files; removed at exit.
struct Tree {
    fs::path root = DataRoot();
    fs::path hostFolder = root / "BenchHost";
    std::vector<std::string> files;

    Tree() {
        fs::remove_all(hostFolder);
        const fs::path folder = hostFolder / "Orvane";
        fs::create_directories(folder);
        char name[64];
        for (int i = 0; i < kFiles; ++i) {
            std::snprintf(name, sizeof name, "NRX7070 QX%04d.ini", i);
            files.push_back((folder / name).string());
            WriteDeviceFile(files.back(), i);
        }
        // The platform decides the search order; the last listed file gets the identifier.
        std::vector<char> list(static_cast<size_t>(kFiles) * ORVANE_PATH_CAPACITY);
        char* entries = list.data();
        int32_t count = kFiles;
        if (ReadOrvaneDirectory(nullptr, nullptr, &entries, ORVANE_PATH_CAPACITY, &count) !=
                ORVANE_OK ||
            count != kFiles)
            Fail("the shared data folder does not list the benchmark's files");
        const std::string lastListed =
            entries + static_cast<size_t>(count - 1) * ORVANE_PATH_CAPACITY;
        const std::string last =
            (folder / lastListed.substr(lastListed.find_last_of("\\/") + 1)).string();
        WriteDeviceFile(last, kLastIdentifier);
        char found[ORVANE_PATH_CAPACITY];
        if (OrvanePath(kLastIdentifier, found) != ORVANE_OK || lastListed != found)
            Fail("the lookup does not find the last file of the shared data folder");
    }
    ~Tree() {
        std::error_code ignored;
        fs::remove_all(hostFolder, ignored);
#if !defined(_WIN32)
        fs::remove(root, ignored);
#endif
    }
};

Tree& TheTree() {
    static Tree tree;
    return tree;
}

// What reading a small file costs at the least: open, one read, close.
void BareRead(const std::string& path) {
    char buffer[4096];
#if defined(_WIN32)
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD read = 0;
        bench::Keep(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
        CloseHandle(file);
    }
#else
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        bench::Keep(read(fd, buffer, sizeof buffer));
        close(fd);
    }
#endif
}

BENCH_CASE("max_current/orvane", [](bench::Loop& loop) {
    const std::string& path = TheTree().files[kFiles / 2];
    float value = 0;
    for (auto _ : loop) {
        OrvaneMaxCurrent(path.c_str(), &value);
        bench::Keep(value);
    }
});
BENCH_CASE("max_current/open_read_close", [](bench::Loop& loop) {
    const std::string& path = TheTree().files[kFiles / 2];
    for (auto _ : loop)
        BareRead(path);
});

BENCH_CASE("path_1000_files/orvane", [](bench::Loop& loop) {
    TheTree();
    char path[ORVANE_PATH_CAPACITY];
    for (auto _ : loop)
        bench::Keep(OrvanePath(kLastIdentifier, path));
});
BENCH_CASE("path_1000_files/open_read_close", [](bench::Loop& loop) {
    const auto& files = TheTree().files;
    for (auto _ : loop)
        for (const auto& f : files)
            BareRead(f);
});

} // namespace

namespace {

// A message of 1000 lines of 1000 characters each: a file just within the bound of a device
// file, whose lines are joined beside one read of the whole file.
struct MessageFile {
    std::string path = (TheTree().hostFolder / "message.ini").string();
    MessageFile() {
        std::string text = "[DeviceStrings]\r\nNoteStringCount=1000\r\n";
        for (int i = 0; i < 1000; ++i)
            text += "NoteString" + std::to_string(i) + "=" +
                    std::string(1000, static_cast<char>('a' + i % 26)) + "\r\n";
        if (text.size() > ORVANE_DEVICE_FILE_MAX_BYTES)
            Fail("the message file exceeds the bound of a device file");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
};

const std::string& TheMessageFile() {
    static MessageFile file;
    return file.path;
}

// What reading a whole file costs at the least: open, reads of 64 KiB, close.
void BareReadAll(const std::string& path) {
    static char buffer[64 * 1024];
#if defined(_WIN32)
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD read = 0;
        while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
            bench::Clobber();
        CloseHandle(file);
    }
#else
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        while (read(fd, buffer, sizeof buffer) > 0)
            bench::Clobber();
        close(fd);
    }
#endif
}

// The two-line message of a typical device file, beside one read of it.
BENCH_CASE("message_2_lines/orvane", [](bench::Loop& loop) {
    const std::string& path = TheTree().files[kFiles / 2];
    char text[2 * 256];
    for (auto _ : loop) {
        OrvaneMessage(path.c_str(), "Warning", text);
        bench::Clobber();
    }
});
BENCH_CASE("message_2_lines/open_read_close", [](bench::Loop& loop) {
    const std::string& path = TheTree().files[kFiles / 2];
    for (auto _ : loop)
        BareRead(path);
});

BENCH_CASE("message_1000_lines/orvane", [](bench::Loop& loop) {
    const std::string& path = TheMessageFile();
    static char text[ORVANE_MESSAGE_MAX_BYTES];
    for (auto _ : loop) {
        OrvaneMessage(path.c_str(), "Note", text);
        bench::Clobber();
    }
});
BENCH_CASE("message_1000_lines/read_whole_file", [](bench::Loop& loop) {
    const std::string& path = TheMessageFile();
    for (auto _ : loop)
        BareReadAll(path);
});

// The lookup over the 1000 files with a sparse file of 16 GiB among them that sorts first,
// which anyone who may write the folder could put there: it is passed by without being read.
BENCH_CASE("path_1000_files_beside_16_gib/orvane", [](bench::Loop& loop) {
    const fs::path huge = TheTree().hostFolder / "Orvane" / "NRX7070 QX!.ini";
    std::ofstream(huge, std::ios::binary | std::ios::trunc) << "[DeviceInfo]\r\nDeviceID=1\r\n";
    std::error_code error;
    fs::resize_file(huge, std::uintmax_t{16} << 30, error);
    if (error)
        Fail("no sparse file of 16 GiB in the benchmark's folder");
    char path[ORVANE_PATH_CAPACITY];
    for (auto _ : loop)
        bench::Keep(OrvanePath(kLastIdentifier, path));
    fs::remove(huge, error);
});
BENCH_CASE("path_1000_files_beside_16_gib/open_read_close", [](bench::Loop& loop) {
    const auto& files = TheTree().files;
    for (auto _ : loop)
        for (const auto& f : files)
            BareRead(f);
});

// A device file of its own beside the shared data folder, for the writes.
std::string WriteTarget() {
    const std::string path = (TheTree().hostFolder / "set_value.ini").string();
    WriteDeviceFile(path, 1);
    return path;
}

// The value that a write stores, by turns one and the other, so that every write changes the
// file.
const char* ValueOfTurn(uint64_t turn) {
    return turn % 2 != 0 ? "0.2" : "0.105";
}

BENCH_CASE("set_value/orvane", [](bench::Loop& loop) {
    const std::string path = WriteTarget();
    uint64_t turn = 0;
    for (auto _ : loop)
        bench::Keep(OrvaneSetValue(path.c_str(), "DeviceInfo", "MaxCurrent", ValueOfTurn(++turn)));
});
// The least that a write that a crash cannot tear does: the file's bytes to a new file,
// flushed, renamed over the old one, the rename made durable.
BENCH_CASE("set_value/write_flush_rename", [](bench::Loop& loop) {
    const std::string path = WriteTarget();
    const std::string temp = path + ".new";
    char text[sizeof kTypicalFile + 16];
    const int length = std::snprintf(text, sizeof text, kTypicalFile, 1);
    for (auto _ : loop) {
#if defined(_WIN32)
        const HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        bench::Keep(WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr));
        bench::Keep(FlushFileBuffers(file));
        CloseHandle(file);
        bench::Keep(MoveFileExA(temp.c_str(), path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
#else
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bench::Keep(write(fd, text, static_cast<size_t>(length)));
        bench::Keep(fsync(fd));
        close(fd);
        bench::Keep(rename(temp.c_str(), path.c_str()));
        const int folder = open(TheTree().hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bench::Keep(fsync(folder));
        close(folder);
#endif
    }
});

} // namespace
