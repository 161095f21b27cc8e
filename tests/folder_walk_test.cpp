// Paths as the profile functions walk them on Linux: separators of both kinds, "." and "..",
// and links of every shape (relative, absolute, to a folder, to another link, in a loop) that
// the owner rule lets through, read and written alike.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/platform.h"
#include "tests/temp_dir.h"

namespace {

std::string Read(const std::string& path) {
    char buffer[64];
    GetPrivateProfileStringA("S", "K", "<absent>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

TEST(FolderWalk, PathFormsAndLinkShapes) {
    TempDir dir;
    const std::string root = dir.Path().string();
    std::filesystem::create_directories(dir.Path() / "a" / "b");
    const std::string file = dir.Write("a/b/file.ini", "[S]\nK=v\n");
    const struct {
        const char* name;
        std::string target;
    } links[] = {
        {"rel", "a/b/file.ini"}, {"a/up", "../a/b/file.ini"},
        {"abs", file},           {"chain", "rel"},
        {"dirlink", "a/b"},      {"dirabs", root + "/a/b/"},
        {"loop1", "loop2"},      {"loop2", "loop1"},
        {"self", "self"},        {"nowhere", "a/b/none.ini"},
    };
    for (const auto& link : links)
        ASSERT_EQ(symlink(link.target.c_str(), (root + "/" + link.name).c_str()), 0) << link.name;

    const struct {
        std::string path;
        bool found;
        DWORD writeError; // for the paths that lead to no file
    } cases[] = {
        {root + "/a/b/file.ini", true, 0},
        {root + "\\a\\b\\file.ini", true, 0},
        {root + "/a/./b//file.ini", true, 0},
        {root + "/a/b/../b/file.ini", true, 0},
        {root + "/rel", true, 0},
        {root + "/a/up", true, 0},
        {root + "/abs", true, 0},
        {root + "/chain", true, 0},
        {root + "/dirlink/file.ini", true, 0},
        {root + "/dirabs/file.ini", true, 0},
        {root + "/dirlink/../b/file.ini", true, 0}, // ".." after a link leaves its target
        {root + "/loop1", false, ERROR_PATH_NOT_FOUND},
        {root + "/self", false, ERROR_PATH_NOT_FOUND},
        {root + "/nowhere", false, ERROR_FILE_NOT_FOUND},
        {root + "/a/b/file.ini/", false, ERROR_PATH_NOT_FOUND},
        {root + "/a/b/file.ini/x.ini", false, ERROR_PATH_NOT_FOUND},
        {root + "/missing/x.ini", false, ERROR_PATH_NOT_FOUND},
        {root + "/a/b", false, ERROR_ACCESS_DENIED},
        {root + "/a/b/", false, ERROR_ACCESS_DENIED},
        {root + "/a/b/.", false, ERROR_ACCESS_DENIED},
        {root + "/a/b/..", false, ERROR_ACCESS_DENIED},
        {root + "/a/" + std::string(256, 'n') + "/x.ini", false, ERROR_FILENAME_EXCED_RANGE},
    };
    int serial = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.path), c.found ? "v" : "<absent>") << c.path;
        const std::string value = std::to_string(++serial);
        SetLastError(0);
        EXPECT_EQ(WritePrivateProfileStringA("S", "W", value.c_str(), c.path.c_str()) != FALSE,
                  c.found)
            << c.path;
        if (c.found) {
            EXPECT_EQ(TempDir::Read(file), "[S]\nK=v\nW=" + value + "\n") << c.path;
        } else {
            EXPECT_EQ(GetLastError(), c.writeError) << c.path;
        }
    }
    // Every link is still a link, and nothing was created through one.
    for (const auto& link : links)
        EXPECT_TRUE(std::filesystem::is_symlink(root + "/" + link.name)) << link.name;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a" / "b" / "none.ini"));
}

} // namespace

#endif
