// The application-data folder query of the Linux platform layer: PROGRAMDATA or /var/lib,
// created on request, failures in the platform's HRESULT form.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kCreate = CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE;

struct Query {
    HRESULT result;
    std::string path;
};

// Asks with PROGRAMDATA set to value, or unset for nullptr, and restores it afterwards.
Query Ask(const char* value, int folder) {
    const char* old = std::getenv("PROGRAMDATA");
    const std::string saved = old != nullptr ? old : "";
    if (value != nullptr)
        setenv("PROGRAMDATA", value, 1);
    else
        unsetenv("PROGRAMDATA");
    char path[MAX_PATH + 1] = "junk";
    const HRESULT result = SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path);
    if (old != nullptr)
        setenv("PROGRAMDATA", saved.c_str(), 1);
    else
        unsetenv("PROGRAMDATA");
    return {result, path};
}

TEST(SHGetFolderPathA, FolderComesFromProgramDataWhenAbsolute) {
    TempDir dir;
    const std::string root = dir.Path().string();
    const std::string slashed = root + "//";
    struct Case {
        const char* value;
        std::string path;
    };
    const Case cases[] = {
        {nullptr, "/var/lib"}, {"relative/folder", "/var/lib"}, {"", "/var/lib"},
        {root.c_str(), root},  {slashed.c_str(), root},
    };
    for (const Case& c : cases) {
        const Query q = Ask(c.value, kCreate);
        EXPECT_EQ(q.result, S_OK) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(q.path, c.path) << (c.value ? c.value : "(unset)");
    }
}

TEST(SHGetFolderPathA, CreatesTheFolderWithItsParentsOnlyWhenAsked) {
    TempDir dir;
    const std::string missing = (dir.Path() / "a" / "b" / "c").string();

    const Query without = Ask(missing.c_str(), CSIDL_COMMON_APPDATA);
    EXPECT_EQ(static_cast<uint32_t>(without.result), 0x80070002u);
    EXPECT_EQ(without.path, "");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a"));

    const Query with = Ask(missing.c_str(), kCreate);
    EXPECT_EQ(with.result, S_OK);
    EXPECT_EQ(with.path, missing);
    EXPECT_TRUE(std::filesystem::is_directory(missing));
}

TEST(SHGetFolderPathA, FailuresAreHresultsWithAnEmptyPath) {
    TempDir dir;
    const std::string file = dir.Write("file", "");
    struct Case {
        std::string value;
        int folder;
        uint32_t result;
    };
    const Case cases[] = {
        // A parent that is a regular file stops root too.
        {file + "/sub", kCreate, 0x80070003u},
        {file, kCreate, 0x800700B7u},
        {file, CSIDL_COMMON_APPDATA, 0x80070002u},
        {"/" + std::string(300, 'x'), kCreate, 0x800700CEu},
        {dir.Path().string(), 0x001A, 0x80070057u},
        {dir.Path().string(), 0x001A | CSIDL_FLAG_CREATE, 0x80070057u},
    };
    for (const Case& c : cases) {
        const Query q = Ask(c.value.c_str(), c.folder);
        EXPECT_EQ(static_cast<uint32_t>(q.result), c.result) << c.value;
        EXPECT_EQ(q.path, "") << c.value;
    }
}

} // namespace

#endif
