// Listing a folder of 1 000, 10 000 and 100 000 device files beside the floor of any sorted
// listing: one pass of readdir and a sort of the same names. On Linux only: on Windows the
// library calls the system's own file search.
#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "device_info/device_info.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPrefix[] = "NRX7070 QX";

// A data root of its own with one shared data folder of count empty device files, with long
// names (as in a lab that keeps a revision note in each name) in no particular order.
struct Folder {
    fs::path root;
    fs::path folder;

    explicit Folder(int count) {
        root = fs::temp_directory_path() /
               ("orvane-bench-list-" + std::to_string(getpid()) + "-" + std::to_string(count));
        folder = root / "BenchHost" / "Orvane";
        fs::remove_all(root);
        fs::create_directories(folder);
        char name[128];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "%s%06d rev %d calibrated for the long bench.ini",
                          kPrefix, (i * 7919) % count, i % 10);
            const int fd = open((folder / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                std::fprintf(stderr, "orvane_bench: cannot create %s\n", name);
                std::exit(1);
            }
            close(fd);
        }
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Folder& FolderOf(int count) {
    static Folder small(1000), medium(10000), large(100000);
    return count == 1000 ? small : count == 10000 ? medium : large;
}

// Every matching name through the platform's search, as ReadOrvaneDirectory walks it.
void ListWithSearch(const Folder& f) {
    const std::string text = f.folder.string() + "\\" + kPrefix + "*";
    WIN32_FIND_DATAA record;
    HANDLE search = FindFirstFileA(text.c_str(), &record);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        bench::Keep(record.cFileName[0]);
    while (FindNextFileA(search, &record));
    FindClose(search);
}

// The floor: the same names read once and sorted by their bytes.
void ListWithReaddir(const Folder& f, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = opendir(f.folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, kPrefix, sizeof kPrefix - 1) == 0)
            names.emplace_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    bench::Keep(names.size());
}

template <int kCount> void SearchCase(bench::Loop& loop) {
    const Folder& f = FolderOf(kCount);
    for (auto _ : loop)
        ListWithSearch(f);
}

template <int kCount> void ReaddirCase(bench::Loop& loop) {
    const Folder& f = FolderOf(kCount);
    std::vector<std::string> names;
    for (auto _ : loop)
        ListWithReaddir(f, names);
}

// The lookup by identifier in the largest folder, for an identifier no file has: it lists
// the folder and reads the first 1000 files (the scratch list's size) of the listing.
void PathCase(bench::Loop& loop) {
    const Folder& f = FolderOf(100000);
    const char* saved = std::getenv("PROGRAMDATA");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("PROGRAMDATA", f.root.c_str(), 1);
    char path[ORVANE_PATH_CAPACITY];
    for (auto _ : loop)
        bench::Keep(OrvanePath(-7, path));
    if (saved != nullptr)
        setenv("PROGRAMDATA", previous.c_str(), 1);
    else
        unsetenv("PROGRAMDATA");
}

// Its floor: the folder read and sorted once, then the first 1000 files opened and read.
void PathFloorCase(bench::Loop& loop) {
    const Folder& f = FolderOf(100000);
    std::vector<std::string> names;
    char buffer[4096];
    for (auto _ : loop) {
        ListWithReaddir(f, names);
        for (size_t i = 0; i < 1000 && i < names.size(); ++i) {
            const int fd = open((f.folder / names[i]).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                bench::Keep(read(fd, buffer, sizeof buffer));
                close(fd);
            }
        }
    }
}

BENCH_CASE("list_1000_files/orvane", SearchCase<1000>);
BENCH_CASE("list_1000_files/readdir_sort", ReaddirCase<1000>);
BENCH_CASE("list_10000_files/orvane", SearchCase<10000>);
BENCH_CASE("list_10000_files/readdir_sort", ReaddirCase<10000>);
BENCH_CASE("list_100000_files/orvane", SearchCase<100000>);
BENCH_CASE("list_100000_files/readdir_sort", ReaddirCase<100000>);
BENCH_CASE("path_100000_files/orvane", PathCase);
BENCH_CASE("path_100000_files/readdir_sort_reads", PathFloorCase);

} // namespace

#endif
