// Bad input to every exported function: each test gives inputs beyond what a caller should
// pass and the answer the headers promise for them. Every buffer the library receives is filled
// with guard bytes, so each test also shows that nothing is written beyond what the buffer holds
// by the contract.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "device_info/device_info.h"
#include "text/ltext.h"
#include "tests/support.h"
#include "tests/temp_dir.h"

namespace {

#ifdef _WIN32
const char kSeparator[] = "\\";
#else
const char kSeparator[] = "/";
#endif

// The sweep of every query that the tests of files run: a MaxFreq of range -2^31, the name as a
// value with the default "fallback", MaxCurrent with the default "1e39", a message of two lines.
QueryAnswers QueryEverything(const std::string& path) {
    const QueryArguments arguments{INT32_MIN,    "DeviceInfo", "DeviceName", "fallback",
                                   "MaxCurrent", "1e39",       "M",          2 * 256};
    return QueryEverything(path.c_str(), arguments,
                           [](bool ok, const char* what) { EXPECT_TRUE(ok) << what; });
}

// The files of the tests, beside a well-formed one.
struct FileSet {
    TempDir dir;
    std::string missing = dir.File("missing.ini");
    std::string folder = dir.File("folder.ini");
    std::string garbage;
    std::string huge;
    std::string counts;
    std::string names;

    FileSet() {
        std::filesystem::create_directory(folder);

        // Every byte value, the line ends and the INI punctuation among them.
        std::string bytes;
        uint32_t x = 12345;
        for (int i = 0; i < 20000; ++i) {
            x = x * 1103515245u + 12345u;
            bytes += static_cast<char>(x >> 23);
        }
        garbage = dir.Write("garbage.ini", bytes);

        // Other lines before the section and values of 100000 characters, within the bound of
        // a device file.
        std::string big;
        for (int i = 0; big.size() < ORVANE_DEVICE_FILE_MAX_BYTES - 320000; ++i)
            big += "[Filler" + std::to_string(i) + "]\r\nKey=" + std::string(200, 'f') + "\r\n";
        big += "[DeviceInfo]\r\nDeviceName=" + std::string(100000, 'N') +
               "\r\nMaxCurrent=" + std::string(100000, '7') +
               "\r\n[DeviceStrings]\r\nMStringCount=2\r\nMString1=" + std::string(100000, 'L') +
               "\r\n";
        huge = dir.Write("huge.ini", big);
        EXPECT_LE(big.size(), ORVANE_DEVICE_FILE_MAX_BYTES);

        // Counts no file should hold; the lines of "Max" are 300 characters each, those of
        // "Wrap" absent.
        std::string c = "[DeviceStrings]\r\nMaxStringCount=2147483647\r\n"
                        "WrapStringCount=99999999999\r\nNegStringCount=-2147483648\r\n";
        for (int i = 0; i < ORVANE_MESSAGE_MAX_LINES + 5; ++i) {
            const std::string line = std::string(300, static_cast<char>('a' + i % 26)) + "\r\n";
            c += "MaxString" + std::to_string(i) + "=" + line;
        }
        counts = dir.Write("counts.ini", c);

        const std::string longest(ORVANE_MESSAGE_NAME_MAX, 'n');
        names = dir.Write("names.ini", "[DeviceStrings]\r\n" + longest + "StringCount=1\r\n" +
                                           longest + "String0=fits\r\n" + longest +
                                           "xStringCount=1\r\n" + longest + "xString0=long\r\n");
    }
};

// The shape of a joined text of `lines` lines of `length` characters each.
void ExpectJoinedLines(const std::string& text, int lines, size_t length) {
    size_t breaks = 0;
    for (char c : text)
        breaks += c == '\n';
    EXPECT_EQ(breaks, static_cast<size_t>(lines - 1));
    EXPECT_EQ(text.size(), static_cast<size_t>(lines) * (length + 1) - 1);
}

// The files of the tests, built once for the test program.
class BadInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { files = new FileSet; }
    static void TearDownTestSuite() {
        delete files;
        files = nullptr;
    }
    static const FileSet& Files() { return *files; }

private:
    static FileSet* files;
};

FileSet* BadInput::files = nullptr;

// The device-information queries on files that are not device-information files.

// A path that names no file: every default.
TEST_F(BadInput, PathThatNamesNoFileGivesEveryDefault) {
    const QueryAnswers answers = QueryEverything(Files().missing);
    EXPECT_EQ(answers.name, "Unknown");
    EXPECT_EQ(answers.value, "fallback");
}

// A folder as the path: every default.
TEST_F(BadInput, FolderAsThePathGivesEveryDefault) {
    const QueryAnswers answers = QueryEverything(Files().folder);
    EXPECT_EQ(answers.name, "Unknown");
    EXPECT_EQ(answers.value, "fallback");
}

// Binary garbage: bounded texts, finite numbers.
TEST_F(BadInput, BinaryGarbageGivesBoundedTextsAndFiniteNumbers) {
    QueryEverything(Files().garbage);
}

// Most of the bound before the section and 100000-character values: found and cut.
TEST_F(BadInput, HugeFileIsFoundAndItsValuesCut) {
    const QueryAnswers answers = QueryEverything(Files().huge);
    EXPECT_EQ(answers.name, std::string(127, 'N'));
    EXPECT_EQ(answers.value, std::string(255, 'N'));
    float current = 0;
    OrvaneMaxCurrent(Files().huge.c_str(), &current);
    EXPECT_EQ(current, 777777777777777.0f); // the first 15 characters
    Guarded text(2 * 256 + 64);
    OrvaneMessage(Files().huge.c_str(), "M", text.Data());
    EXPECT_EQ(text.Text(), "\n" + std::string(255, 'L'));
}

// Message names and counts.

// A message name of 116 characters: read.
TEST_F(BadInput, MessageNameOfTheLongestLengthIsRead) {
    Guarded text(256 + 64);
    OrvaneMessage(Files().names.c_str(), std::string(ORVANE_MESSAGE_NAME_MAX, 'n').c_str(),
                  text.Data());
    EXPECT_EQ(text.Text(), "fits");
    EXPECT_TRUE(text.UntouchedFrom(256));
}

// Message names of 117 and 100000 characters: the empty text, nothing read.
TEST_F(BadInput, LongerMessageNamesGiveTheEmptyTextAndReadNothing) {
    for (size_t length : {size_t{ORVANE_MESSAGE_NAME_MAX + 1}, size_t{100000}}) {
        Guarded text(256);
        const std::string name = std::string(ORVANE_MESSAGE_NAME_MAX, 'n') +
                                 std::string(length - ORVANE_MESSAGE_NAME_MAX, 'x');
        EXPECT_EQ(OrvaneMessage(Files().names.c_str(), name.c_str(), text.Data()), ORVANE_OK);
        EXPECT_EQ(text.Text(), "") << length;
        EXPECT_TRUE(text.UntouchedFrom(1)) << length;
    }
}

// A StringCount of 2147483647: ORVANE_MESSAGE_MAX_LINES lines, within their bytes.
TEST_F(BadInput, HugeStringCountJoinsTheMostLines) {
    Guarded text(ORVANE_MESSAGE_MAX_LINES * 256 + 256);
    OrvaneMessage(Files().counts.c_str(), "Max", text.Data());
    ExpectJoinedLines(text.Text(), ORVANE_MESSAGE_MAX_LINES, 255);
    EXPECT_TRUE(text.UntouchedFrom(ORVANE_MESSAGE_MAX_LINES * 256));
}

// A StringCount that wraps (99999999999): bounded the same way.
TEST_F(BadInput, WrappingStringCountIsBoundedTheSameWay) {
    Guarded text(ORVANE_MESSAGE_MAX_LINES * 256 + 256);
    OrvaneMessage(Files().counts.c_str(), "Wrap", text.Data());
    ExpectJoinedLines(text.Text(), ORVANE_MESSAGE_MAX_LINES, 0);
    EXPECT_TRUE(text.UntouchedFrom(ORVANE_MESSAGE_MAX_LINES * 256));
}

// A StringCount of -2147483648: the empty text.
TEST_F(BadInput, NegativeStringCountGivesTheEmptyText) {
    Guarded text(256);
    OrvaneMessage(Files().counts.c_str(), "Neg", text.Data());
    EXPECT_EQ(text.Text(), "");
    EXPECT_TRUE(text.UntouchedFrom(1));
}

// Writes that cannot or must not happen: a status says why, and nothing changes.

// A write to a folder as the path, or into a missing folder: nothing created.
TEST_F(BadInput, WriteToAFolderOrIntoAMissingFolderCreatesNothing) {
    EXPECT_EQ(OrvaneSetValue(Files().folder.c_str(), "S", "K", "v"), ORVANE_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::is_directory(Files().folder));
    EXPECT_TRUE(std::filesystem::is_empty(Files().folder));
    const std::string inside = (std::filesystem::path(Files().missing) / "x.ini").string();
    EXPECT_EQ(OrvaneSetValue(inside.c_str(), "S", "K", "v"), ORVANE_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(Files().missing));
}

// A line break in a section, key or value: refused, the file untouched.
TEST_F(BadInput, LineBreakInSectionKeyOrValueIsRefused) {
    const std::string before = TempDir::Read(Files().names);
    EXPECT_EQ(OrvaneSetValue(Files().names.c_str(), "DeviceStrings", "K", "a\r\n[X]\r\nB=b"),
              ORVANE_INVALID_ARGUMENT);
    EXPECT_EQ(OrvaneSetValue(Files().names.c_str(), "S\n", "K", "v"), ORVANE_INVALID_ARGUMENT);
    EXPECT_EQ(OrvaneSetValue(Files().names.c_str(), "S", "K\r", "v"), ORVANE_INVALID_ARGUMENT);
    EXPECT_EQ(TempDir::Read(Files().names), before);
}

// The listing: capacity, stride and overlong texts.

// A capacity of 0, -1 or -2147483648: count 0, the list untouched.
TEST_F(BadInput, CapacityBelowOneListsNothing) {
    const std::string folder = Files().dir.Path().string() + kSeparator;
    for (int32_t capacity : {0, -1, INT32_MIN}) {
        Guarded block(4 * 261);
        char* start = block.Data();
        int32_t count = capacity;
        EXPECT_EQ(ReadOrvaneDirectory(folder.c_str(), "*", &start, 261, &count), ORVANE_OK);
        EXPECT_EQ(count, 0) << capacity;
        EXPECT_TRUE(block.UntouchedFrom(0)) << capacity;
    }
}

// A stride of 8, 0 or -261 for longer paths: nothing listed, the list untouched.
TEST_F(BadInput, StrideTooSmallForThePathsListsNothing) {
    const std::string folder = Files().dir.Path().string() + kSeparator;
    for (int32_t stride : {8, 0, -261}) {
        Guarded block(4 * 261);
        char* start = block.Data() + 2 * 261; // room both ways for a stray stride
        int32_t count = 2;
        EXPECT_EQ(ReadOrvaneDirectory(folder.c_str(), "*.ini", &start, stride, &count), ORVANE_OK);
        EXPECT_EQ(count, 0) << stride;
        EXPECT_TRUE(block.UntouchedFrom(0)) << stride;
    }
}

// A folder or a pattern beyond 260 characters: count 0, the list untouched.
TEST_F(BadInput, FolderOrPatternBeyond260CharactersListsNothing) {
    const std::string folder = Files().dir.Path().string() + kSeparator;
    std::string longFolder = folder;
    while (longFolder.size() <= 300)
        longFolder += std::string(".") + kSeparator;
    const std::string cases[][2] = {{longFolder, "*"}, {folder, std::string(300, '*')}};
    for (const auto& c : cases) {
        Guarded block(4 * 600);
        char* start = block.Data();
        int32_t count = 4;
        EXPECT_EQ(ReadOrvaneDirectory(c[0].c_str(), c[1].c_str(), &start, 600, &count), ORVANE_OK);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(block.UntouchedFrom(0));
    }
}

// The text functions.

// lstrncpyt with a negative count: nothing written at all.
TEST_F(BadInput, LstrncpytWithANegativeCountWritesNothing) {
    for (int32_t n : {-1, -2, INT32_MIN}) {
        Guarded dest(16);
        EXPECT_EQ(lstrncpyt(dest.Data(), "abc", n), dest.Data());
        EXPECT_TRUE(dest.UntouchedFrom(0)) << n;
    }
}

// lsprintf with a null text for 's': "(null)" under width and precision.
TEST_F(BadInput, LsprintfOfANullTextGivesNullUnderWidthAndPrecision) {
    const char* none = nullptr;
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {{"%s", "(null)"},
                 {"%8s|", "  (null)|"},
                 {"%-8s|", "(null)  |"},
                 {"%.3s|", "(nu|"},
                 {"%.0s|", "(null)|"}};
    for (const auto& c : cases) {
        Guarded out(64);
        const int32_t n = lsprintf(out.Data(), c.format, none);
        EXPECT_EQ(out.Text(), c.expected) << c.format;
        EXPECT_EQ(n, static_cast<int32_t>(std::strlen(c.expected))) << c.format;
        EXPECT_TRUE(out.UntouchedFrom(std::strlen(c.expected) + 1)) << c.format;
    }
}

// lsscanf with 's', '[' and 'c' fields longer than their defaults: cut to them.
TEST_F(BadInput, LsscanfFieldsLongerThanTheirDefaultsAreCut) {
    const std::string input = std::string(70000, 'a') + " " + std::string(70000, 'b');
    Guarded s(65536 + 64), set(65536 + 64), c(1 + 64);
    EXPECT_EQ(lsscanf(input.c_str(), "%s%*s %[b]%c", s.Data(), set.Data(), c.Data()), 3);
    EXPECT_EQ(s.Text(), std::string(65535, 'a'));
    EXPECT_TRUE(s.UntouchedFrom(65536));
    EXPECT_EQ(set.Text(), std::string(65535, 'b'));
    EXPECT_TRUE(set.UntouchedFrom(65536));
    EXPECT_EQ(c.Data()[0], 'b');
    EXPECT_TRUE(c.UntouchedFrom(1));
}

// latol and latof on 100000 digits: wrap around, and no limit without an exponent.
TEST_F(BadInput, LatolAndLatofOnAHundredThousandDigits) {
    const std::string digits(100000, '9');
    EXPECT_EQ(latol(digits.c_str()), -1); // 10^100000 - 1 modulo 2^32
    EXPECT_EQ(latof(digits.c_str(), 1), std::numeric_limits<double>::infinity());
    EXPECT_EQ(latof((digits + "e1").c_str(), 1), 3.4028234663852886e38);
}

} // namespace
