// A folder of the fuzz process's own for the files it writes, removed at exit. It lies in the
// temporary folder ($TMPDIR, which tools/sanitize.sh points to memory so that the writer's
// flushes cost nothing).
#ifndef ORVANE_FUZZ_FOLDER_H
#define ORVANE_FUZZ_FOLDER_H

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

class FuzzFolder {
public:
    FuzzFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("orvane-fuzz-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(path_);
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const char* name) const { return (path_ / name).string(); }

    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};

#endif
