// Device-information queries beside the floor no implementation can beat on this system: the
// same number of bare open/read/close calls of the same files.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A data root with the shared data folder of 1000 device files; PROGRAMDATA points at it.
struct Tree {
    fs::path root = fs::temp_directory_path() / "orvane-bench-tree";
    fs::path folder = root / "BenchHost" / "Orvane";
    std::vector<std::string> files;

    Tree() {
        fs::remove_all(root);
        fs::create_directories(folder);
        char name[64], text[sizeof kTypicalFile + 16];
        for (int i = 0; i < 1000; ++i) {
            std::snprintf(name, sizeof name, "NRX7070 QX%04d.ini", i);
            std::snprintf(text, sizeof text, kTypicalFile, i);
            files.push_back((folder / name).string());
            std::ofstream(files.back(), std::ios::binary) << text;
        }
        setenv("PROGRAMDATA", root.c_str(), 1);
    }
    ~Tree() { fs::remove_all(root); }
};

Tree& tree() {
    static Tree t;
    return t;
}

void bare_read(const std::string& path) {
    char buffer[4096];
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        benchmark::DoNotOptimize(read(fd, buffer, sizeof buffer));
        close(fd);
    }
}

void max_current_orvane(benchmark::State& state) {
    const std::string& path = tree().files[500];
    float value = 0;
    for (auto _ : state) {
        OrvaneMaxCurrent(path.c_str(), &value);
        benchmark::DoNotOptimize(value);
    }
}

void max_current_floor(benchmark::State& state) {
    const std::string& path = tree().files[500];
    for (auto _ : state)
        bare_read(path);
}

// The last file in search order holds the identifier, so every file is read.
void path_orvane(benchmark::State& state) {
    tree();
    char path[261];
    for (auto _ : state)
        benchmark::DoNotOptimize(OrvanePath(999, path));
}

void path_floor(benchmark::State& state) {
    const auto& files = tree().files;
    for (auto _ : state)
        for (const auto& f : files)
            bare_read(f);
}

} // namespace

BENCHMARK(max_current_orvane)->Name("max_current/orvane");
BENCHMARK(max_current_floor)->Name("max_current/open_read_close");
BENCHMARK(path_orvane)->Name("path_1000_files/orvane")->Unit(benchmark::kMicrosecond);
BENCHMARK(path_floor)->Name("path_1000_files/open_read_close")->Unit(benchmark::kMicrosecond);
