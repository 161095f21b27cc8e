// Reads a module's version resource back the way installers and support scripts do
// (GetFileVersionInfoA, VerQueryValueA) and checks it against the project's version:
//   version_info_check MODULE VERSION FILENAME
// Prints each mismatch; the exit status is the number of them (2 for a usage error).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Expect(bool ok, const char* what, const std::string& got, const std::string& wanted) {
    if (!ok) {
        std::printf("%s: \"%s\", expected \"%s\"\n", what, got.c_str(), wanted.c_str());
        ++failures;
    }
}

// One string of the US English block, or "(none)".
std::string StringValue(std::vector<char>& info, const char* name) {
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.data(), path.c_str(), &value, &length) == 0 || length == 0)
        return "(none)";
    return std::string(static_cast<const char*>(value));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: version_info_check MODULE VERSION FILENAME\n");
        return 2;
    }
    const std::string version = argv[2];
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &handle);
    std::vector<char> info(size);
    if (size == 0 || GetFileVersionInfoA(argv[1], 0, size, info.data()) == 0) {
        std::printf("%s: no version resource (error %lu)\n", argv[1], GetLastError());
        return 1;
    }

    unsigned major = 0, minor = 0, patch = 0;
    if (std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &patch) != 3) {
        std::fprintf(stderr, "version_info_check: not a version: %s\n", version.c_str());
        return 2;
    }
    void* value = nullptr;
    UINT length = 0;
    VS_FIXEDFILEINFO fixed{};
    if (VerQueryValueA(info.data(), "\\", &value, &length) != 0 && length >= sizeof fixed)
        std::memcpy(&fixed, value, sizeof fixed);
    const DWORD high = (major << 16) | minor, low = patch << 16;
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%08lx %08lx %08lx %08lx", fixed.dwFileVersionMS,
                  fixed.dwFileVersionLS, fixed.dwProductVersionMS, fixed.dwProductVersionLS);
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%08lx %08lx %08lx %08lx", high, low, high, low);
    Expect(fixed.dwSignature == 0xFEEF04BD && std::strcmp(numbers, wanted) == 0,
           "fixed file and product version", numbers, wanted);

    const struct {
        const char* name;
        std::string wanted;
    } strings[] = {{"FileVersion", version},
                   {"ProductVersion", version},
                   {"ProductName", "orvane"},
                   {"OriginalFilename", argv[3]}};
    for (const auto& s : strings) {
        const std::string got = StringValue(info, s.name);
        Expect(got == s.wanted, s.name, got, s.wanted);
    }
    // These only need to be there.
    for (const char* name : {"FileDescription", "LegalCopyright", "CompanyName"}) {
        const std::string got = StringValue(info, name);
        Expect(got != "(none)" && !got.empty(), name, got, "a text");
    }
    if (failures == 0)
        std::printf("%s: version %s\n", argv[3], version.c_str());
    return failures;
}
