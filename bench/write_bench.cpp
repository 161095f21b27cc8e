// One write of a device file among 100 000 other names beside the same write in an empty
// folder: a write does not read its folder (the temporary file a killed writer left bears the
// writer's own name), so the two cost the same. On Linux only: on Windows the folder holds
// whatever the system's writer leaves.
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/harness.h"
#include "device_info/device_info.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own with a small device file and count other names.
struct Folder {
    fs::path folder;
    std::string file;

    explicit Folder(int count) {
        folder = fs::temp_directory_path() /
                 ("orvane-bench-write-" + std::to_string(getpid()) + "-" + std::to_string(count));
        fs::remove_all(folder);
        fs::create_directories(folder);
        char name[64];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "NRX7070 QX%06d.ini", i);
            const int fd = open((folder / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                std::fprintf(stderr, "orvane_bench: cannot create %s\n", name);
                std::exit(1);
            }
            close(fd);
        }
        file = (folder / "device.ini").string();
        std::FILE* out = std::fopen(file.c_str(), "w");
        if (out == nullptr ||
            std::fputs("[DeviceInfo]\r\nDeviceID=12\r\nMaxCurrent=0\r\n", out) < 0) {
            std::fprintf(stderr, "orvane_bench: cannot write %s\n", file.c_str());
            std::exit(1);
        }
        std::fclose(out);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

template <int kCount> void WriteCase(bench::Loop& loop) {
    static Folder f(kCount);
    char value[16];
    unsigned i = 0;
    for (auto _ : loop) {
        std::snprintf(value, sizeof value, "%u", i++ % 2);
        bench::Keep(OrvaneSetValue(f.file.c_str(), "DeviceInfo", "MaxCurrent", value));
    }
}

BENCH_CASE("write_among_100000_names/orvane", WriteCase<100000>);
BENCH_CASE("write_among_100000_names/empty_folder", WriteCase<0>);

} // namespace

#endif
