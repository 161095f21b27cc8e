// The wildcard file search: sort order, matching (the platform's own table of patterns among
// it), error codes, and folders far larger than the search's own pool. Expectations outside
// "#ifndef _WIN32" hold for the platform's own functions too, except rows flagged as answered
// otherwise by Wine 8.0, where the Windows suite runs: it lacks the DOS wildcards.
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
Listing RunSearch(const std::string& searchText) {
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

std::string InFolder(const TempDir& dir, const std::string& pattern) {
    return dir.Path().string() + "\\" + pattern;
}

using Names = std::vector<std::string>;

// Names written "a/b/c" (no name holds a '/').
Names Split(const std::string& joined) {
    Names names;
    for (size_t start = 0; start < joined.size();) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        names.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Whether a row that Wine 8.0 answers unlike Windows is to be left out: only when the suite
// runs under Wine.
bool SkipForWine(bool wineDiffers) {
#ifdef _WIN32
    static const bool kWine =
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return wineDiffers && kWine;
#else
    (void)wineDiffers;
    return false;
#endif
}

TEST(FileSearch, NamesComeInFoldedByteOrderWithDotsFirst) {
    TempDir dir;
    for (const char* name : {"b", "_under", "aZ", "a_b", "2", "10", "Alpha", "!bang"})
        dir.Write(name, "");
    std::filesystem::create_directory(dir.Path() / "zeta dir");

    // Upper-case folding puts '_' after the letters; '!' would sort before '.' but the dot
    // entries still come first.
    const Listing all = RunSearch(InFolder(dir, "*"));
    EXPECT_EQ(all.names, (Names{".", "..", "!bang", "10", "2", "Alpha", "aZ", "a_b", "b",
                                "zeta dir", "_under"}));
    EXPECT_EQ(all.error, ERROR_NO_MORE_FILES);
}

TEST(FileSearch, FoldersMatchLikeFilesAndSaySo) {
    TempDir dir;
    dir.Write("data.ini", "");
    std::filesystem::create_directory(dir.Path() / "data.dir");
    WIN32_FIND_DATAA record;
    HANDLE handle = FindFirstFileA(InFolder(dir, "data.*").c_str(), &record);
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
        dir.Write(name, "");
    struct Case {
        const char* pattern;
        Names expected;
        bool wineDiffers;
    };
    const Case cases[] = {
        {"ALPHA*", {"alpha.ini", "ALPHA2.INI"}, false},
        {"a?c", {"abc"}, false},
        {"a*c", {"abbc", "abc", "ac"}, false},
        {"*b*c", {"abbc", "abc"}, false},
        {"*.INI", {"alpha.ini", "ALPHA2.INI"}, false},
        {"abc*", {"abc"}, false},
        // '?' matches no character before a dot or at the end.
        {"alpha?.ini", {"alpha.ini", "ALPHA2.INI"}, true},
        {"????", {".", "..", "abbc", "abc", "ac"}, true},
        // Trailing spaces are dropped; trailing dots leave one dot, which ends the name.
        {"*.ini.", {"alpha.ini", "ALPHA2.INI"}, false},
        {"*.ini .. ", {"alpha.ini", "ALPHA2.INI"}, false},
        {"notes.", {"notes"}, false},
        {"*.", {".", "..", "abbc", "abc", "ac", "notes"}, true},
        {"*. ",
         {".", "..", "abbc", "abc", "ac", "alpha.ini", "ALPHA2.INI", "beta.txt", "notes"},
         false},
        // A dot before a '*' also matches the end of the name.
        {"*.*",
         {".", "..", "abbc", "abc", "ac", "alpha.ini", "ALPHA2.INI", "beta.txt", "notes"},
         false},
        {"*.*.*",
         {".", "..", "abbc", "abc", "ac", "alpha.ini", "ALPHA2.INI", "beta.txt", "notes"},
         false},
        {"notes.*", {"notes"}, false},
        {"n*.*", {"notes"}, false},
        {"beta.txt.*", {"beta.txt"}, false},
        {"*s.*", {"notes"}, false},
    };
    for (const Case& c : cases) {
        if (SkipForWine(c.wineDiffers))
            continue;
        const Listing listing = RunSearch(InFolder(dir, c.pattern));
        EXPECT_EQ(listing.names, c.expected) << c.pattern;
        EXPECT_EQ(listing.error, ERROR_NO_MORE_FILES) << c.pattern;
    }
}

// The platform's own table (the wildcard test of Wine's dlls/kernel32/tests/file.c, recorded on
// Windows): every pattern with the names Windows finds. Some of them Windows finds by their
// generated 8.3 short names only (".a" is "A~1", "a.a.a" is "AA~1.A"); Linux has none, and
// ours finds those only by their long names.
TEST(FileSearch, PlatformPatternTable) {
    struct Row {
        const char* pattern;
        const char* windows;     // what Windows finds, in our order
        const char* byShortName; // ... of those, found by their 8.3 names only
        bool wineDiffers;
    };
    const Row rows[] = {
        {"*.*.*", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {"*.*.", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {".*.*", "./../..a/..a.a/.a/.a..a/.a.a/.aaa", "", false},
        {"*.*", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {".*", "./../..a/..a.a/.a/.a..a/.a.a/.aaa", "", false},
        {". *", "", "", false},
        {"*.", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"*", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {"*..*", "./../..a/..a.a/.a..a/a..a", "", true},
        {"*..", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {".*.", "./../.a/.aaa", "", true},
        {"..*", "./../..a/..a.a", "", false},
        {"**", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {"**.", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {"*. ", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {"* .", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"* . ", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {"* . *", "", "", false},
        {"*.. ", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {"*. .", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"* ..", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {" *..", "", "", true},
        {"..* ", "./../..a/..a.a", "", false},
        {"* .*.", " .a", "", false},
        {"a*.", "..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"*a ", " .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", false},
        {"*aa*", ".aaa/a.a.a/aa/aaa/aaaa", "a.a.a", true},
        {"aa*.", ".aaa/aa/aaa/aaaa", ".aaa", true},
        {"aa.*", "aa", "", false},
        {"a a*.*", "", "", false},
        {"a\"*\"a", "a..a/a.a.a", "", true},
        {"aa*.*", ".aaa/a.a.a/aa/aaa/aaaa", ".aaa/a.a.a", true},
        {"a ?.*", "", "", false},
        {"? a.*", "", "", false},
        {"a* a", "", "", false},
        {" *a", " .a", "", false},
        {"* *", " .a", "", false},
        {"a* .", "..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {" ?a", "", "", true},
        {"* .a", " .a", "", false},
        {"< .a", " .a", "", true},
        {"** .a", " .a", "", false},
        {"<< .a", " .a", "", true},
        {"aa? ", "aa/aaa", "", true},
        {"aa\"*", "aa", "", true},
        {"*.a", " .a/..a/..a.a/.a/.a..a/.a.a/a..a/a.a/a.a.a", "", false},
        {"<.a", " .a/..a/..a.a/.a/.a..a/.a.a/a..a/a.a/a.a.a", "", true},
        {"<.<.<", "..a/..a.a/.a..a/.a.a/a..a/a.a.a", "", true},
        {"<.<.< ", "..a/..a.a/.a..a/.a.a/a..a/a.a.a", "", true},
        {"<.<.", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a..a/a.a/a.a.a", "", true},
        {"< .<.", " .a", "", true},
        {"< .<. ", " .a", "", true},
        {"<.<. ", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a..a/a.a/a.a.a", "", true},
        {".<.<", "..a/..a.a/.a..a/.a.a", "", true},
        {"<.<", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a..a/a.a/a.a.a", "", true},
        {".<", "./../.a/.aaa", "", true},
        {"<.", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"<", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"<..<", "..a/.a..a/a..a", "", true},
        {"<..", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {".<.", "./../.a/.aaa", "", true},
        {"..<", "..a", "", true},
        {"<<", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", true},
        {"<<.", "./../ .a/..a/..a.a/.a/.a..a/.a.a/.aaa/a/a..a/a.a/a.a.a/aa/aaa/aaaa", "", true},
        {"<. ", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"< .", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"< . ", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"<.. ", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"<. .", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {"< ..", "./../..a/.a/.aaa/a/aa/aaa/aaaa", "..a/.a/.aaa", true},
        {" <..", "", "", false},
        {"..< ", "..a", "", true},
        {"?", "./../a", "", true},
        {"?.", "./../a", "", true},
        {"?. ", "./../a", "", true},
        {"? .*", "", "", false},
        {"??.", "./../a/aa", "", true},
        {"??. ", "./../a/aa", "", true},
        {"???.", "./../a/aa/aaa", "", true},
        {"?.??.", "./../ .a/.a/a/a.a", "", true},
        {". ?", "", "", false},
        {">", "./../a", "", true},
        {">.", "./../a", "", true},
        {">. ", "./../a", "", true},
        {">>.", "./../a/aa", "", true},
        {">>. ", "./../a/aa", "", true},
        {">>>.", "./../a/aa/aaa", "", true},
        {">.>>.", "./../ .a/.a/a.a", "", true},

    };
    TempDir dir;
    for (const char* name : {"..a", "..a.a", ".a", ".a..a", ".a.a", ".aaa", "a", "a..a", "a.a",
                             "a.a.a", "aa", "aaa", "aaaa", " .a"})
        dir.Write(name, "");
    for (const Row& row : rows) {
        if (SkipForWine(row.wineDiffers))
            continue;
        Names expected = Split(row.windows);
#ifndef _WIN32
        for (const std::string& name : Split(row.byShortName))
            expected.erase(std::find(expected.begin(), expected.end(), name));
#endif
        const Listing listing = RunSearch(InFolder(dir, row.pattern));
        EXPECT_EQ(listing.names, expected) << "'" << row.pattern << "'";
        EXPECT_EQ(listing.error, expected.empty() ? ERROR_FILE_NOT_FOUND : ERROR_NO_MORE_FILES)
            << "'" << row.pattern << "'";
    }
}

TEST(FileSearch, FailuresSayWhy) {
    TempDir dir;
    dir.Write("one.ini", "");
    struct Case {
        std::string searchText;
        DWORD error;
        bool wineDiffers = false;
    };
    const Case cases[] = {
        {InFolder(dir, "missing\\*"), ERROR_PATH_NOT_FOUND},
        {InFolder(dir, "one.ini\\*"), ERROR_DIRECTORY, true},
        {InFolder(dir, "one.ini\\sub\\*"), ERROR_PATH_NOT_FOUND},
        {InFolder(dir, "missing\\sub\\*"), ERROR_PATH_NOT_FOUND},
        {InFolder(dir, "two*"), ERROR_FILE_NOT_FOUND},
        {InFolder(dir, "o?"), ERROR_FILE_NOT_FOUND},
        {InFolder(dir, "on"), ERROR_FILE_NOT_FOUND},
        // The cases of the platform's own tests of FindFirstFileA: a folder without a pattern
        // matches nothing; a missing folder is not found, with or without a pattern after it.
        {InFolder(dir, ""), ERROR_FILE_NOT_FOUND},
        {InFolder(dir, "missing"), ERROR_FILE_NOT_FOUND},
        {InFolder(dir, "missing\\"), ERROR_PATH_NOT_FOUND, true},
        {InFolder(dir, "missing\\bar.txt"), ERROR_PATH_NOT_FOUND},
        {InFolder(dir, "missing\\*.*"), ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        if (SkipForWine(c.wineDiffers))
            continue;
        SetLastError(0);
        const Listing listing = RunSearch(c.searchText);
        EXPECT_TRUE(listing.names.empty()) << c.searchText;
        EXPECT_EQ(listing.error, c.error) << c.searchText;
    }
}

TEST(FileSearch, SearchTextSplitsAtItsLastSeparator) {
    TempDir dir;
    dir.Write("data1.ini", "");
    dir.Write("data2.txt", "");
    dir.Write("other.ini", "");
    // "folder\data*.ini" is the pattern "data*.ini" in "folder\".
    EXPECT_EQ(RunSearch(dir.Path().string() + "\\data*.ini").names, Names{"data1.ini"});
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
        dir.Write(name, "");
        expected.push_back(name);
    }
    dir.Write("skipped.txt", "");
    std::sort(expected.begin(), expected.end());
    const Listing listing = RunSearch(InFolder(dir, "f*"));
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
        dir.Write(name, "");
        expected.push_back(name);
    }
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "z" + std::to_string(10000 + (i * 2917) % 5000);
        dir.Write(name, "");
        expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    const Listing listing = RunSearch(InFolder(dir, "?*"));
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
        dir.Write("x" + name, "");
        dir.Write("X" + name, "");
        expected.push_back("X" + name);
        expected.push_back("x" + name);
    }
    EXPECT_EQ(RunSearch(InFolder(dir, "X*")).names, expected);
}

// A '\\' cannot be part of a name on the platform, and a caller would read it as a separator:
// such names are not listed, so that no listing leads to a file elsewhere.
TEST(FileSearch, NamesWithABackslashAreSkipped) {
    TempDir dir;
    dir.Write("NRX7070 QX0\\..\\..\\elsewhere\\evil.ini", "");
    dir.Write("NRX7070 QX1.ini", "");
    dir.Write("\\", "");
    EXPECT_EQ(RunSearch(InFolder(dir, "NRX7070 QX*")).names, Names{"NRX7070 QX1.ini"});
    EXPECT_EQ(RunSearch(InFolder(dir, "*")).names, (Names{".", "..", "NRX7070 QX1.ini"}));
}

// A link counts as what it leads to.
TEST(FileSearch, LinksToFoldersAreFolders) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    std::filesystem::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
    std::filesystem::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling");
    WIN32_FIND_DATAA record;
    for (const char* name : {"link", "dangling"}) {
        HANDLE handle = FindFirstFileA(InFolder(dir, name).c_str(), &record);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY,
                  std::string(name) == "link" ? FILE_ATTRIBUTE_DIRECTORY : 0u)
            << name;
        EXPECT_TRUE(FindClose(handle));
    }
}

// A pattern longer than the platform's paths is refused; the folder before it may be longer.
TEST(FileSearch, PatternBeyondThePlatformsPaths) {
    TempDir dir;
    dir.Write("a", "");
    WIN32_FIND_DATAA record;
    SetLastError(0);
    EXPECT_EQ(FindFirstFileA(InFolder(dir, std::string(260, '*')).c_str(), &record),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(RunSearch(InFolder(dir, std::string(259, '*'))).names, (Names{".", "..", "a"}));
}

// Patterns that would cost a backtracking matcher exponential time answer at once.
TEST(FileSearch, ManyWildcardsMatchInBoundedTime) {
    TempDir dir;
    dir.Write(std::string(200, 'a'), "");
    std::string pattern;
    for (int i = 0; i < 40; ++i)
        pattern += "*a";
    EXPECT_TRUE(RunSearch(InFolder(dir, pattern + "*b")).names.empty());
    EXPECT_EQ(RunSearch(InFolder(dir, pattern)).names, Names{std::string(200, 'a')});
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
