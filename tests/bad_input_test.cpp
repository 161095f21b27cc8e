// Bad input to every exported function: each row gives one input beyond what a caller should
// pass and the answer the headers promise for it. Every buffer the library receives is filled
// with guard bytes, so each row also shows that nothing is written beyond what the buffer holds
// by the contract.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "device_info/device_info.h"
#include "text/ltext.h"
#include "tests/temp_dir.h"

namespace {

constexpr unsigned char kGuard = 0xA5;

#ifdef _WIN32
const char kSeparator[] = "\\";
#else
const char kSeparator[] = "/";
#endif

// A caller's buffer: guard bytes everywhere until the library writes.
class Guarded {
public:
    explicit Guarded(size_t size) : bytes_(size, kGuard) {}
    char* data() { return reinterpret_cast<char*>(bytes_.data()); }
    std::string text() const {
        size_t n = 0;
        while (n < bytes_.size() && bytes_[n] != 0)
            ++n;
        return std::string(reinterpret_cast<const char*>(bytes_.data()), n);
    }
    // No byte from `from` on was written.
    bool untouched_from(size_t from) const {
        for (size_t i = from; i < bytes_.size(); ++i)
            if (bytes_[i] != kGuard)
                return false;
        return true;
    }

private:
    std::vector<unsigned char> bytes_;
};

// The files of the rows, beside a well-formed one.
struct Files {
    TempDir dir;
    std::string missing = dir.file("missing.ini");
    std::string folder = dir.file("folder.ini");
    std::string garbage;
    std::string huge;
    std::string counts;
    std::string names;

    Files() {
        std::filesystem::create_directory(folder);

        // Every byte value, the line ends and the INI punctuation among them.
        std::string bytes;
        uint32_t x = 12345;
        for (int i = 0; i < 20000; ++i) {
            x = x * 1103515245u + 12345u;
            bytes += static_cast<char>(x >> 23);
        }
        garbage = dir.write("garbage.ini", bytes);

        // 4 MiB of other lines before the section, and a value of 100000 characters.
        std::string big;
        for (int i = 0; big.size() < (4u << 20); ++i)
            big += "[Filler" + std::to_string(i) + "]\r\nKey=" + std::string(200, 'f') + "\r\n";
        big += "[DeviceInfo]\r\nDeviceName=" + std::string(100000, 'N') +
               "\r\nMaxCurrent=" + std::string(100000, '7') +
               "\r\n[DeviceStrings]\r\nMStringCount=2\r\nMString1=" + std::string(100000, 'L') +
               "\r\n";
        huge = dir.write("huge.ini", big);

        // Counts no file should hold; the lines of "Max" are 300 characters each, those of
        // "Wrap" absent.
        std::string c = "[DeviceStrings]\r\nMaxStringCount=2147483647\r\n"
                        "WrapStringCount=99999999999\r\nNegStringCount=-2147483648\r\n";
        for (int i = 0; i < ORVANE_MESSAGE_MAX_LINES + 5; ++i) {
            const std::string line = std::string(300, static_cast<char>('a' + i % 26)) + "\r\n";
            c += "MaxString" + std::to_string(i) + "=" + line;
        }
        counts = dir.write("counts.ini", c);

        const std::string longest(ORVANE_MESSAGE_NAME_MAX, 'n');
        names = dir.write("names.ini", "[DeviceStrings]\r\n" + longest + "StringCount=1\r\n" +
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

// Every query of one file: all statuses 0, every buffer within its contract, numbers finite.
void QueryEverything(const std::string& path, std::string* name, std::string* value) {
    const char* p = path.c_str();
    Guarded name_buffer(128 + 64);
    EXPECT_EQ(OrvaneDeviceName(p, name_buffer.data()), ORVANE_OK);
    EXPECT_TRUE(name_buffer.untouched_from(128));
    *name = name_buffer.text();
    EXPECT_LE(name->size(), 127u);

    int32_t n = 0;
    EXPECT_EQ(OrvaneType(p, &n), ORVANE_OK);
    EXPECT_EQ(OrvaneNumberIRanges(p, &n), ORVANE_OK);
    float x = 0;
    EXPECT_EQ(OrvaneMaxCurrent(p, &x), ORVANE_OK);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(OrvaneMaxVoltage(p, &x), ORVANE_OK);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(OrvaneMaxFreq(p, INT32_MIN, &x), ORVANE_OK);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(OrvaneNumericValue(p, "DeviceInfo", "MaxCurrent", "1e39", &x), ORVANE_OK);
    EXPECT_TRUE(std::isfinite(x));

    Guarded value_buffer(256 + 64);
    EXPECT_EQ(OrvaneValue(p, "DeviceInfo", "DeviceName", "fallback", value_buffer.data()),
              ORVANE_OK);
    EXPECT_TRUE(value_buffer.untouched_from(256));
    *value = value_buffer.text();
    EXPECT_LE(value->size(), 255u);

    Guarded message(2 * 256 + 64);
    EXPECT_EQ(OrvaneMessage(p, "M", message.data()), ORVANE_OK);
    EXPECT_TRUE(message.untouched_from(2 * 256));
}

struct Row {
    const char* input;
    std::function<void(const Files&)> check;
};

TEST(BadInput, EveryExportedFunctionAnswersAsDocumented) {
    const Files files;
    const Row rows[] = {
        // The device-information queries on files that are not device-information files.
        {"a path that names no file: every default",
         [](const Files& f) {
             std::string name, value;
             QueryEverything(f.missing, &name, &value);
             EXPECT_EQ(name, "Unknown");
             EXPECT_EQ(value, "fallback");
         }},
        {"a folder as the path: every default",
         [](const Files& f) {
             std::string name, value;
             QueryEverything(f.folder, &name, &value);
             EXPECT_EQ(name, "Unknown");
             EXPECT_EQ(value, "fallback");
         }},
        {"binary garbage: bounded texts, finite numbers",
         [](const Files& f) {
             std::string name, value;
             QueryEverything(f.garbage, &name, &value);
         }},
        {"4 MiB before the section and 100000-character values: found and cut",
         [](const Files& f) {
             std::string name, value;
             QueryEverything(f.huge, &name, &value);
             EXPECT_EQ(name, std::string(127, 'N'));
             EXPECT_EQ(value, std::string(255, 'N'));
             float current = 0;
             OrvaneMaxCurrent(f.huge.c_str(), &current);
             EXPECT_EQ(current, 777777777777777.0f); // the first 15 characters
             Guarded text(2 * 256 + 64);
             OrvaneMessage(f.huge.c_str(), "M", text.data());
             EXPECT_EQ(text.text(), "\n" + std::string(255, 'L'));
         }},

        // Message names and counts.
        {"a message name of 116 characters: read",
         [](const Files& f) {
             Guarded text(256 + 64);
             OrvaneMessage(f.names.c_str(), std::string(ORVANE_MESSAGE_NAME_MAX, 'n').c_str(),
                           text.data());
             EXPECT_EQ(text.text(), "fits");
             EXPECT_TRUE(text.untouched_from(256));
         }},
        {"message names of 117 and 100000 characters: the empty text, nothing read",
         [](const Files& f) {
             for (size_t length : {size_t{ORVANE_MESSAGE_NAME_MAX + 1}, size_t{100000}}) {
                 Guarded text(256);
                 const std::string name = std::string(ORVANE_MESSAGE_NAME_MAX, 'n') +
                                          std::string(length - ORVANE_MESSAGE_NAME_MAX, 'x');
                 EXPECT_EQ(OrvaneMessage(f.names.c_str(), name.c_str(), text.data()), ORVANE_OK);
                 EXPECT_EQ(text.text(), "") << length;
                 EXPECT_TRUE(text.untouched_from(1)) << length;
             }
         }},
        {"a StringCount of 2147483647: ORVANE_MESSAGE_MAX_LINES lines, within their bytes",
         [](const Files& f) {
             Guarded text(ORVANE_MESSAGE_MAX_LINES * 256 + 256);
             OrvaneMessage(f.counts.c_str(), "Max", text.data());
             ExpectJoinedLines(text.text(), ORVANE_MESSAGE_MAX_LINES, 255);
             EXPECT_TRUE(text.untouched_from(ORVANE_MESSAGE_MAX_LINES * 256));
         }},
        {"a StringCount that wraps (99999999999): bounded the same way",
         [](const Files& f) {
             Guarded text(ORVANE_MESSAGE_MAX_LINES * 256 + 256);
             OrvaneMessage(f.counts.c_str(), "Wrap", text.data());
             ExpectJoinedLines(text.text(), ORVANE_MESSAGE_MAX_LINES, 0);
             EXPECT_TRUE(text.untouched_from(ORVANE_MESSAGE_MAX_LINES * 256));
         }},
        {"a StringCount of -2147483648: the empty text",
         [](const Files& f) {
             Guarded text(256);
             OrvaneMessage(f.counts.c_str(), "Neg", text.data());
             EXPECT_EQ(text.text(), "");
             EXPECT_TRUE(text.untouched_from(1));
         }},

        // Writes that cannot or must not happen: the status is 0 and nothing changes.
        {"a write to a folder as the path, or into a missing folder: nothing created",
         [](const Files& f) {
             EXPECT_EQ(OrvaneSetValue(f.folder.c_str(), "S", "K", "v"), ORVANE_OK);
             EXPECT_TRUE(std::filesystem::is_directory(f.folder));
             EXPECT_TRUE(std::filesystem::is_empty(f.folder));
             const std::string inside = (std::filesystem::path(f.missing) / "x.ini").string();
             EXPECT_EQ(OrvaneSetValue(inside.c_str(), "S", "K", "v"), ORVANE_OK);
             EXPECT_FALSE(std::filesystem::exists(f.missing));
         }},
#ifndef _WIN32
        {"a line break in a section, key or value: refused, the file untouched",
         [](const Files& f) {
             const std::string before = TempDir::read(f.names);
             EXPECT_EQ(OrvaneSetValue(f.names.c_str(), "DeviceStrings", "K", "a\r\n[X]\r\nB=b"),
                       ORVANE_OK);
             EXPECT_EQ(OrvaneSetValue(f.names.c_str(), "S\n", "K", "v"), ORVANE_OK);
             EXPECT_EQ(OrvaneSetValue(f.names.c_str(), "S", "K\r", "v"), ORVANE_OK);
             EXPECT_EQ(TempDir::read(f.names), before);
         }},
#endif

        // The listing: capacity, stride and overlong texts.
        {"a capacity of 0, -1 or -2147483648: count 0, the list untouched",
         [](const Files& f) {
             const std::string folder = f.dir.path().string() + kSeparator;
             for (int32_t capacity : {0, -1, INT32_MIN}) {
                 Guarded block(4 * 261);
                 char* start = block.data();
                 int32_t count = capacity;
                 EXPECT_EQ(ReadOrvaneDirectory(folder.c_str(), "*", &start, 261, &count),
                           ORVANE_OK);
                 EXPECT_EQ(count, 0) << capacity;
                 EXPECT_TRUE(block.untouched_from(0)) << capacity;
             }
         }},
        {"a stride of 8, 0 or -261 for longer paths: nothing listed, the list untouched",
         [](const Files& f) {
             const std::string folder = f.dir.path().string() + kSeparator;
             for (int32_t stride : {8, 0, -261}) {
                 Guarded block(4 * 261);
                 char* start = block.data() + 2 * 261; // room both ways for a stray stride
                 int32_t count = 2;
                 EXPECT_EQ(ReadOrvaneDirectory(folder.c_str(), "*.ini", &start, stride, &count),
                           ORVANE_OK);
                 EXPECT_EQ(count, 0) << stride;
                 EXPECT_TRUE(block.untouched_from(0)) << stride;
             }
         }},
        {"a folder or a pattern beyond 260 characters: count 0, the list untouched",
         [](const Files& f) {
             const std::string folder = f.dir.path().string() + kSeparator;
             std::string long_folder = folder;
             while (long_folder.size() <= 300)
                 long_folder += std::string(".") + kSeparator;
             const std::string cases[][2] = {{long_folder, "*"}, {folder, std::string(300, '*')}};
             for (const auto& c : cases) {
                 Guarded block(4 * 600);
                 char* start = block.data();
                 int32_t count = 4;
                 EXPECT_EQ(ReadOrvaneDirectory(c[0].c_str(), c[1].c_str(), &start, 600, &count),
                           ORVANE_OK);
                 EXPECT_EQ(count, 0);
                 EXPECT_TRUE(block.untouched_from(0));
             }
         }},

        // The text functions.
        {"lstrncpyt with a negative count: nothing written at all",
         [](const Files&) {
             for (int32_t n : {-1, -2, INT32_MIN}) {
                 Guarded dest(16);
                 EXPECT_EQ(lstrncpyt(dest.data(), "abc", n), dest.data());
                 EXPECT_TRUE(dest.untouched_from(0)) << n;
             }
         }},
        {"lsprintf with a null text for 's': \"(null)\" under width and precision",
         [](const Files&) {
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
                 const int32_t n = lsprintf(out.data(), c.format, none);
                 EXPECT_EQ(out.text(), c.expected) << c.format;
                 EXPECT_EQ(n, static_cast<int32_t>(std::strlen(c.expected))) << c.format;
                 EXPECT_TRUE(out.untouched_from(std::strlen(c.expected) + 1)) << c.format;
             }
         }},
        {"lsscanf with 's', '[' and 'c' fields longer than their defaults: cut to them",
         [](const Files&) {
             const std::string input = std::string(70000, 'a') + " " + std::string(70000, 'b');
             Guarded s(65536 + 64), set(65536 + 64), c(1 + 64);
             EXPECT_EQ(lsscanf(input.c_str(), "%s%*s %[b]%c", s.data(), set.data(), c.data()), 3);
             EXPECT_EQ(s.text(), std::string(65535, 'a'));
             EXPECT_TRUE(s.untouched_from(65536));
             EXPECT_EQ(set.text(), std::string(65535, 'b'));
             EXPECT_TRUE(set.untouched_from(65536));
             EXPECT_EQ(c.data()[0], 'b');
             EXPECT_TRUE(c.untouched_from(1));
         }},
        {"latol and latof on 100000 digits: wrap around, and no limit without an exponent",
         [](const Files&) {
             const std::string digits(100000, '9');
             EXPECT_EQ(latol(digits.c_str()), -1); // 10^100000 - 1 modulo 2^32
             EXPECT_EQ(latof(digits.c_str(), 1), std::numeric_limits<double>::infinity());
             EXPECT_EQ(latof((digits + "e1").c_str(), 1), 3.4028234663852886e38);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        row.check(files);
    }
}

} // namespace
