// The wildcard file search: sort order, matching, trailing dots and spaces, error codes, and
// folders larger than one window of names. Expectations outside "#ifndef _WIN32" hold for the
// platform's own functions too (the fixtures avoid names whose 8.3 short forms would match).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/temp_dir.h"

namespace {

struct Listing {
    DWORD error; // the last error after the search ended
    std::vector<std::string> names;
};

// Runs one whole search; the error is FindFirstFileA's on failure, else FindNextFileA's last.
Listing search(const std::string& searchText) {
    Listing listing;
    WIN32_FIND_DATAA record;
    HANDLE handle = FindFirstFileA(searchText.c_str(), &record);
    if (handle == INVALID_HANDLE_VALUE) {
        listing.error = GetLastError();
        return listing;
    }
    do
        listing.names.push_back(record.cFileName);
    while (FindNextFileA(handle, &record));
    listing.error = GetLastError();
    EXPECT_TRUE(FindClose(handle));
    return listing;
}

std::string in(const TempDir& dir, const std::string& pattern) {
    return dir.path().string() + "\\" + pattern;
}

using Names = std::vector<std::string>;

TEST(FileSearch, NamesComeInFoldedByteOrderWithDotsFirst) {
    TempDir dir;
    for (const char* name : {"b", "_under", "aZ", "a_b", "2", "10", "Alpha", "!bang"})
        dir.write(name, "");
    std::filesystem::create_directory(dir.path() / "zeta dir");

    // Upper-case folding puts '_' after the letters; '!' would sort before '.' but the dot
    // entries still come first.
    const Listing all = search(in(dir, "*"));
    EXPECT_EQ(all.names, (Names{".", "..", "!bang", "10", "2", "Alpha", "aZ", "a_b", "b",
                                "zeta dir", "_under"}));
    EXPECT_EQ(all.error, ERROR_NO_MORE_FILES);
}

TEST(FileSearch, FoldersMatchLikeFilesAndSaySo) {
    TempDir dir;
    dir.write("data.ini", "");
    std::filesystem::create_directory(dir.path() / "data.dir");
    WIN32_FIND_DATAA record;
    HANDLE handle = FindFirstFileA(in(dir, "data.*").c_str(), &record);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(record.cFileName, "data.dir");
    EXPECT_NE(record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(FindNextFileA(handle, &record));
    EXPECT_STREQ(record.cFileName, "data.ini");
    EXPECT_EQ(record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_TRUE(FindClose(handle));
}

TEST(FileSearch, PatternMatching) {
    TempDir dir;
    for (const char* name : {"alpha.ini", "ALPHA2.INI", "abc", "ac", "abbc", "beta.txt", "notes"})
        dir.write(name, "");
    struct Case {
        const char* pattern;
        Names expected;
    };
    const Case cases[] = {
        {"ALPHA*", {"alpha.ini", "ALPHA2.INI"}},
        {"a?c", {"abc"}},
        {"a*c", {"abbc", "abc", "ac"}},
        {"*b*c", {"abbc", "abc"}},
        {"*.INI", {"alpha.ini", "ALPHA2.INI"}},
        {"alpha?.ini", {"ALPHA2.INI"}},
        {"abc*", {"abc"}},
        // Trailing dots and spaces of the pattern are dropped.
        {"*.ini.", {"alpha.ini", "ALPHA2.INI"}},
        {"*.ini .. ", {"alpha.ini", "ALPHA2.INI"}},
        {"notes.", {"notes"}},
        {"*.", {".", "..", "abbc", "abc", "ac", "alpha.ini", "ALPHA2.INI", "beta.txt", "notes"}},
        // A ".*" left at the end of the name matches nothing.
        {"*.*", {".", "..", "abbc", "abc", "ac", "alpha.ini", "ALPHA2.INI", "beta.txt", "notes"}},
        {"*.*.*", {".", "..", "abbc", "abc", "ac", "alpha.ini", "ALPHA2.INI", "beta.txt", "notes"}},
        {"notes.*", {"notes"}},
        {"n*.*", {"notes"}},
        {"beta.txt.*", {"beta.txt"}},
        {"*s.*", {"notes"}},
    };
    for (const Case& c : cases) {
        const Listing listing = search(in(dir, c.pattern));
        EXPECT_EQ(listing.names, c.expected) << c.pattern;
        EXPECT_EQ(listing.error, ERROR_NO_MORE_FILES) << c.pattern;
    }
}

TEST(FileSearch, FailuresSayWhy) {
    TempDir dir;
    dir.write("one.ini", "");
    struct Case {
        std::string searchText;
        DWORD error;
    };
    const Case cases[] = {
        {in(dir, "missing\\*"), ERROR_PATH_NOT_FOUND},
        {in(dir, "one.ini\\*"), ERROR_INVALID_NAME},
        {in(dir, "one.ini\\sub\\*"), ERROR_PATH_NOT_FOUND},
        {in(dir, "missing\\sub\\*"), ERROR_PATH_NOT_FOUND},
        {in(dir, "two*"), ERROR_FILE_NOT_FOUND},
        {in(dir, "o?"), ERROR_FILE_NOT_FOUND},
        {in(dir, "on"), ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        const Listing listing = search(c.searchText);
        EXPECT_TRUE(listing.names.empty()) << c.searchText;
        EXPECT_EQ(listing.error, c.error) << c.searchText;
    }
}

TEST(FileSearch, SearchTextSplitsAtItsLastSeparator) {
    TempDir dir;
    dir.write("data1.ini", "");
    dir.write("data2.txt", "");
    dir.write("other.ini", "");
    // "folder\data*.ini" is the pattern "data*.ini" in "folder\".
    EXPECT_EQ(search(dir.path().string() + "\\data*.ini").names, Names{"data1.ini"});
}

// More names than one pass of the search holds: every one exactly once, in order, whatever
// order the folder was filled in.
TEST(FileSearch, LargeFolderListsEveryNameOnceInOrder) {
    TempDir dir;
    Names expected;
    const int n = 700;
    for (int i = 0; i < n; ++i) {
        const int k = (i * 263) % n;
        const std::string name = "f" + std::to_string(10000 + k);
        dir.write(name, "");
        expected.push_back(name);
    }
    dir.write("skipped.txt", "");
    std::sort(expected.begin(), expected.end());
    const Listing listing = search(in(dir, "f*"));
    EXPECT_EQ(listing.names, expected);
    EXPECT_EQ(listing.error, ERROR_NO_MORE_FILES);
}

#ifndef _WIN32
// Names too long for one pass of the search (and too long for the platform's paths): every one
// comes exactly once and in order, also when the long names sort first and the short ones,
// which fill the window by count rather than by bytes, sort last.
TEST(FileSearch, FoldersBeyondOnePassListEveryNameOnceInOrder) {
    TempDir dir;
    Names expected;
    for (int i = 0; i < 600; ++i) {
        const int k = (i * 263) % 600;
        const std::string name = "a" + std::to_string(1000 + k) + std::string(240, 'x');
        dir.write(name, "");
        expected.push_back(name);
    }
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "z" + std::to_string(10000 + (i * 2917) % 5000);
        dir.write(name, "");
        expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    const Listing listing = search(in(dir, "?*"));
    ASSERT_EQ(listing.names.size(), expected.size() + 2);
    EXPECT_EQ(Names(listing.names.begin() + 2, listing.names.end()), expected);
    EXPECT_EQ(listing.error, ERROR_NO_MORE_FILES);
}

// Linux holds names that differ only in case: both come, the upper-case bytes first, also
// across the passes of a large folder.
TEST(FileSearch, NamesDifferingOnlyInCaseAreBothListed) {
    TempDir dir;
    Names expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = std::to_string(1000 + i) + std::string(200, 'n');
        dir.write("x" + name, "");
        dir.write("X" + name, "");
        expected.push_back("X" + name);
        expected.push_back("x" + name);
    }
    EXPECT_EQ(search(in(dir, "X*")).names, expected);
}

TEST(FileSearch, BadHandlesAreRefused) {
    WIN32_FIND_DATAA record;
    SetLastError(0);
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &record));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}
#endif

} // namespace
