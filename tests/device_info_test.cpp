// The ten queries and the write of one device-information file, on small fixture files:
// composed names, capacities, defaults, number conversion and message joining.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device_info/device_info.h"
#include "platform/platform.h"
#include "text/ltext.h"
#include "tests/support.h"
#include "tests/temp_dir.h"

namespace {

// Covers a file that does not exist: each query still returns ORVANE_OK and writes its default.
// The outputs start at 5, a value no query here should give, so a query that returned without
// writing its result would fail the comparison.
TEST(DeviceInfo, AbsentFileGivesEveryDefault) {
    TempDir dir;
    // In the first path only the file is missing, in the second its folders too. Both must look
    // the same to the caller.
    for (const std::string& path : {dir.File("none.ini"), dir.File("no/such/dir.ini")}) {
        const char* p = path.c_str();
        Guarded name(128);
        EXPECT_EQ(OrvaneDeviceName(p, name.Data()), ORVANE_OK);
        EXPECT_EQ(name.Text(), "Unknown");
        int32_t n = 5;
        EXPECT_EQ(OrvaneType(p, &n), ORVANE_OK);
        EXPECT_EQ(n, 0);
        n = 5;
        EXPECT_EQ(OrvaneNumberIRanges(p, &n), ORVANE_OK);
        EXPECT_EQ(n, 0);
        float f = 5;
        EXPECT_EQ(OrvaneMaxCurrent(p, &f), ORVANE_OK);
        EXPECT_EQ(f, 0.0f);
        f = 5;
        EXPECT_EQ(OrvaneMaxVoltage(p, &f), ORVANE_OK);
        EXPECT_EQ(f, 0.0f);
        // Any int32_t is accepted as a range number, the negative ones and both extremes included.
        // A range without a section is no error and gives 0.
        for (int32_t range : {0, 1, -1, 7, INT32_MAX, INT32_MIN}) {
            f = 5;
            EXPECT_EQ(OrvaneMaxFreq(p, range, &f), ORVANE_OK);
            EXPECT_EQ(f, 0.0f) << range;
        }
        // The buffer starts filled with 'x', so an empty text proves that the query wrote a
        // terminator at its first byte.
        Guarded text(256, 'x');
        EXPECT_EQ(OrvaneMessage(p, "Hello", text.Data()), ORVANE_OK);
        EXPECT_EQ(text.Text(), "");
        Guarded value(256);
        EXPECT_EQ(OrvaneValue(p, "S", "K", "dflt", value.Data()), ORVANE_OK);
        EXPECT_EQ(value.Text(), "dflt");
        f = 5;
        // The default is passed as text and converted as a value from the file would be, so "7.5"
        // arrives as 7.5f.
        EXPECT_EQ(OrvaneNumericValue(p, "S", "K", "7.5", &f), ORVANE_OK);
        EXPECT_EQ(f, 7.5f);
    }
}

// The plain case, with each key present and well formed. n and f are not reset between queries;
// the values in the file differ (3 then 2, 0.0025 then 210), so a query that left its output alone
// would show the previous answer.
TEST(DeviceInfo, FixedQueries) {
    TempDir dir;
    const std::string path = dir.Write("dev.ini", "[DeviceInfo]\r\n"
                                                  "DeviceName=Sample Source 2400\r\n"
                                                  "Type=3\r\n"
                                                  "NumIRanges=2\r\n"
                                                  "MaxCurrent=2.5E-3\r\n"
                                                  "MaxVoltage=210\r\n");
    const char* p = path.c_str();
    Guarded name(128);
    OrvaneDeviceName(p, name.Data());
    EXPECT_EQ(name.Text(), "Sample Source 2400");
    EXPECT_TRUE(name.UntouchedAfterText());
    int32_t n = 0;
    OrvaneType(p, &n);
    EXPECT_EQ(n, 3);
    OrvaneNumberIRanges(p, &n);
    EXPECT_EQ(n, 2);
    float f = 0;
    OrvaneMaxCurrent(p, &f);
    EXPECT_EQ(f, 0.0025f);
    OrvaneMaxVoltage(p, &f);
    EXPECT_EQ(f, 210.0f);
}

// The number queries read at most 15 characters, convert them with '.' as the point and
// narrow the double to the nearest float.
TEST(DeviceInfo, NumberConversion) {
    // Conversion stops at the first character that cannot continue a number: "12,5" and "12abc"
    // both give 12, and "abc" gives 0. A value beyond the float range becomes the largest finite
    // float of its sign, not infinity. In "0.1234567890123456" the 15 characters kept are "0." and
    // 13 digits, so the expected value is computed from that shortened text.
    struct Case {
        std::string text;
        float expected;
    } const cases[] = {
        {"2.5E-3", 0.0025f},
        {"1e39", FLT_MAX},
        {"-1e39", -FLT_MAX},
        {"12,5", 12.0f},
        {"12abc", 12.0f},
        {"abc", 0.0f},
        {"  -7.25", -7.25f},
        {"0.1234567890123456", static_cast<float>(latof("0.1234567890123", 1))},
        // The cut drops the exponent: 15 characters are "1.0000000000000".
        {"1.00000000000000e5", 1.0f},
        {"\"3.5\"", 3.5f},
    };
    TempDir dir;
    // One text is stored under four keys, so that the three fixed number queries and the generic
    // one must agree on it. f returns to -1 before each query because no case expects -1; an
    // earlier query's result can then not pass for the next one's.
    for (const Case& c : cases) {
        const std::string path = dir.Write(
            "num.ini", "[DeviceInfo]\nMaxCurrent=" + c.text + "\nMaxVoltage=" + c.text +
                           "\n[IRange1]\nRangeMaxFreq=" + c.text + "\n[X]\nY=" + c.text + "\n");
        const char* p = path.c_str();
        float f = -1;
        OrvaneMaxCurrent(p, &f);
        EXPECT_EQ(f, c.expected) << "MaxCurrent " << c.text;
        f = -1;
        OrvaneMaxVoltage(p, &f);
        EXPECT_EQ(f, c.expected) << "MaxVoltage " << c.text;
        f = -1;
        OrvaneMaxFreq(p, 1, &f);
        EXPECT_EQ(f, c.expected) << "RangeMaxFreq " << c.text;
        f = -1;
        // No case expects 99, so falling back to the default although the key is present would be
        // noticed.
        OrvaneNumericValue(p, "X", "Y", "99", &f);
        EXPECT_EQ(f, c.expected) << "NumericValue " << c.text;
    }
}

TEST(DeviceInfo, RangeSections) {
    TempDir dir;
    // The section name is "IRange" followed by the range in plain decimal, sign included.
    // [IRange01] is a decoy: range 1 must give 250.5 from [IRange1], never 9. INT32_MIN makes the
    // longest name, "IRange-2147483648" with 17 characters, which the composed name must hold
    // whole.
    const std::string path = dir.Write("ranges.ini", "[DeviceInfo]\nNumIRanges=2\n"
                                                     "[IRange0]\nRangeMaxFreq=1000\n"
                                                     "[IRange1]\nRangeMaxFreq=250.5\n"
                                                     "[IRange-1]\nRangeMaxFreq=5\n"
                                                     "[IRange7]\nRangeMaxFreq=70\n"
                                                     "[IRange-2147483648]\nRangeMaxFreq=8\n"
                                                     "[IRange01]\nRangeMaxFreq=9\n");
    struct Case {
        int32_t range;
        float expected;
    } const cases[] = {
        {0, 1000.0f}, {1, 250.5f},       {-1, 5.0f}, {7, 70.0f}, // beyond NumIRanges: read anyway
        {3, 0.0f},    {INT32_MIN, 8.0f},
    };
    // NumIRanges=2 does not limit the query: range 7 gives 70 because its section exists, and
    // range 3 gives 0 because it has none.
    for (const Case& c : cases) {
        float f = -1;
        EXPECT_EQ(OrvaneMaxFreq(path.c_str(), c.range, &f), ORVANE_OK);
        EXPECT_EQ(f, c.expected) << c.range;
    }
}

// Capacities count the terminator: a name buffer of 128 bytes holds 127 characters, and a value or
// a message line of 256 bytes holds 255. Longer texts are cut silently, and nothing may be written
// past the capacity.
TEST(DeviceInfo, TextsAreCutToTheirCapacity) {
    TempDir dir;
    const std::string long200(200, 'n');
    const std::string long300(300, 'v');
    const std::string path = dir.Write("cut.ini", "[DeviceInfo]\nDeviceName=" + long200 +
                                                      "\n[DeviceStrings]\nXStringCount=1\n"
                                                      "XString0=" +
                                                      long300 + "\n[S]\nK=" + long300 + "\n");
    const char* p = path.c_str();
    Guarded name(128);
    OrvaneDeviceName(p, name.Data());
    EXPECT_EQ(name.Text(), long200.substr(0, 127));
    EXPECT_TRUE(name.GuardIntact());

    Guarded message(256);
    OrvaneMessage(p, "X", message.Data());
    EXPECT_EQ(message.Text(), long300.substr(0, 255));
    EXPECT_TRUE(message.GuardIntact());

    Guarded value(256);
    OrvaneValue(p, "S", "K", "d", value.Data());
    EXPECT_EQ(value.Text(), long300.substr(0, 255));
    EXPECT_TRUE(value.GuardIntact());

    // The caller's default obeys the same limit as a stored value: 300 characters come back as
    // 255.
    Guarded fallback(256);
    OrvaneValue(p, "S", "Absent", long300.c_str(), fallback.Data());
    EXPECT_EQ(fallback.Text(), long300.substr(0, 255));
    EXPECT_TRUE(fallback.GuardIntact());
}

TEST(DeviceInfo, GenericQueriesUseTheCallersDefault) {
    TempDir dir;
    const std::string path = dir.Write("g.ini", "[S]\nK=present\nN=2.5\n");
    const char* p = path.c_str();
    Guarded value(256);
    OrvaneValue(p, "S", "Absent", "fallback text", value.Data());
    EXPECT_EQ(value.Text(), "fallback text");
    // The same buffer is used again for a shorter text. Without a terminator after "present", the
    // rest of the earlier answer would show as "presentk text".
    OrvaneValue(p, "S", "K", "fallback text", value.Data());
    EXPECT_EQ(value.Text(), "present");
    float f = -1;
    OrvaneNumericValue(p, "S", "Absent", "7.5", &f);
    EXPECT_EQ(f, 7.5f);
    // A default that is not a number is no error; it converts to 0 just as such a value in the
    // file would.
    OrvaneNumericValue(p, "S", "Absent", "abc", &f);
    EXPECT_EQ(f, 0.0f);
    OrvaneNumericValue(p, "S", "N", "7.5", &f);
    EXPECT_EQ(f, 2.5f);
}

TEST(DeviceInfo, MessageJoining) {
    // The strings follow a [DeviceStrings] header, and the message name is "X". The count alone
    // decides how many lines are joined, with a line feed between neighbours and none at the end:
    // count 3 with XString1 absent gives "A", "", "C", hence "A\n\nC", and count 2 with no lines
    // gives a single "\n". Blanks around a value and a matching pair of quotes are dropped, while
    // a lone quote as in 'x stays.
    struct Case {
        const char* what;
        std::string strings;
        std::string expected;
    } const cases[] = {
        {"missing middle line", "XStringCount=3\nXString0=A\nXString2=C\n", "A\n\nC"},
        {"one line", "XStringCount=1\nXString0=only\nXString1=not this\n", "only"},
        {"count absent", "XString0=A\n", ""},
        {"count zero", "XStringCount=0\nXString0=A\n", ""},
        {"count negative", "XStringCount=-3\nXString0=A\n", ""},
        {"empty lines", "XStringCount=2\n", "\n"},
        {"lines keep inner blanks", "XStringCount=2\nXString0= a  b \nXString1=\"q\"\n", "a  b\nq"},
        // Each line is what a read of its key alone gives, wherever it stands in the file.
        {"lines out of order", "XString2=C\nXString0=A\nXStringCount=3\nXString1=B\n", "A\nB\nC"},
        {"first of a key wins", "XStringCount=2\nXString1=B\nXString0=A\nXString1=late\n", "A\nB"},
        {"a key without '=' is an absent line",
         "XStringCount=2\nXString0\nXString0=late\nXString1=B\n", "\nB"},
        {"keys match in either case, trimmed", "XStringCount=2\nxstring0=a\n  XSTRING1 \t= b\n",
         "a\nb"},
        {"a leading zero names no line", "XStringCount=2\nXString00=no\nXString01=no\n", "\n"},
        {"lines beyond the count are not read", "XStringCount=1\nXString1=B\nXString10=C\n", ""},
        {"other names are not lines", "XStringCount=2\nXXString0=no\nXString0x=no\nXString1=B\n",
         "\nB"},
        {"a line cut to 255 characters",
         "XStringCount=2\nXString0=" + std::string(300, 'a') + "\nXString1=b\n",
         std::string(255, 'a') + "\nb"},
        {"a value of blanks and quotes", "XStringCount=3\nXString0=   \nXString1='x\nXString2=''\n",
         "\n'x\n"},
        {"only the first section counts",
         "XStringCount=2\nXString0=A\n[Other]\nXString1=no\n[DeviceStrings]\nXString1=no\n", "A\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.Write("msg.ini", "[DeviceStrings]\n" + c.strings);
        // A buffer that held something before: the result replaces it.
        Guarded text(4 * 256, '#');
        // A message needs up to 256 bytes for each counted line: 255 characters and either the
        // line feed or the final NUL. No case counts more than 3 lines, so four times 256 bytes
        // suffice.
        EXPECT_EQ(OrvaneMessage(path.c_str(), "X", text.Data()), ORVANE_OK);
        EXPECT_EQ(text.Text(), c.expected) << c.what;
#ifndef _WIN32
        // The platform's reader may scribble behind a quoted line's terminator; ours does not.
        EXPECT_TRUE(text.UntouchedAfterText()) << c.what;
#endif
        EXPECT_TRUE(text.GuardIntact()) << c.what;
    }
}

// The message name becomes part of the keys looked up, so its length is limited. A name of exactly
// ORVANE_MESSAGE_NAME_MAX characters must still work with both its count key and its line key.
TEST(DeviceInfo, MessageNameLongerThanTheKeyBufferGivesTheEmptyText) {
    TempDir dir;
    const std::string longest(ORVANE_MESSAGE_NAME_MAX, 'm');
    const std::string tooLong(ORVANE_MESSAGE_NAME_MAX + 1, 'm');
    // The keys of the name that is one character too long are in the file as well. Its empty text
    // therefore comes from the limit and not from a missing key, and a name cut to the limit would
    // show itself by returning "fits".
    const std::string path =
        dir.Write("names.ini", "[DeviceStrings]\n" + longest + "StringCount=1\n" + longest +
                                   "String0=fits\n" + tooLong + "StringCount=1\n" + tooLong +
                                   "String0=too long\n");
    Guarded text(256, 'x');
    OrvaneMessage(path.c_str(), longest.c_str(), text.Data());
    EXPECT_EQ(text.Text(), "fits");
    OrvaneMessage(path.c_str(), tooLong.c_str(), text.Data());
    EXPECT_EQ(text.Text(), "");
    const std::string huge(5000, 'm');
    OrvaneMessage(path.c_str(), huge.c_str(), text.Data());
    EXPECT_EQ(text.Text(), "");
    EXPECT_TRUE(text.GuardIntact());
}

// A count from the file beyond the bound joins exactly ORVANE_MESSAGE_MAX_LINES lines.
TEST(DeviceInfo, MessageCountIsBounded) {
    TempDir dir;
    // Lines are numbered from 0, so this is the highest number that may be read. The line after it
    // is in the file with the text "beyond", which must not appear in the result.
    const int last = ORVANE_MESSAGE_MAX_LINES - 1;
    for (const char* count : {"2000000000", "4294967295", "1001"}) {
        const std::string path =
            dir.Write("big.ini", std::string("[DeviceStrings]\nBigStringCount=") + count +
                                     "\nBigString0=first\nBigString" + std::to_string(last) +
                                     "=last\nBigString" + std::to_string(last + 1) + "=beyond\n");
        // This is the most that a message can need, the maximum number of lines at 256 bytes each,
        // so a caller with this much room is covered whatever count the file claims.
        Guarded text(ORVANE_MESSAGE_MAX_LINES * 256);
        OrvaneMessage(path.c_str(), "Big", text.Data());
        // 4294967295 is 2^32 - 1, which is -1 as a signed 32-bit number. It is handled like any
        // negative count and joins nothing, instead of being reduced to the bound.
        if (std::string(count) == "4294967295") {
            EXPECT_EQ(text.Text(), "") << "the count reads as -1";
            continue;
        }
        EXPECT_EQ(text.Text(), "first" + std::string(last, '\n') + "last") << count;
        EXPECT_TRUE(text.UntouchedAfterText()) << count;
        EXPECT_TRUE(text.GuardIntact()) << count;
    }
}

// A null key or section gives the platform's list of key or section names, each followed by a
// NUL and the list by one more, cut to the value buffer of 256 bytes.
TEST(DeviceInfo, ValueListsNamesForANullKeyOrSection) {
    TempDir dir;
    std::string file = "[DeviceInfo]\r\nDeviceName=A\r\nType=3\r\n";
    std::string ranges;
    for (int i = 0; i < 40; ++i) {
        file += "[IRange" + std::to_string(i) + "]\r\nRangeMaxFreq=1\r\n";
        // The NUL is appended as a one-character string, since the literal "\0" would be taken as
        // an empty C string and add nothing.
        ranges += "IRange" + std::to_string(i) + std::string(1, '\0');
    }
    const std::string path = dir.Write("list.ini", file);
    Guarded keys(256);
    EXPECT_EQ(OrvaneValue(path.c_str(), "DeviceInfo", nullptr, "d", keys.Data()), ORVANE_OK);
    // The lengths are given because a comparison of C strings would end at the first NUL. The 17
    // bytes are "DeviceName" and its NUL (11), "Type" and its NUL (5), and the NUL that ends the
    // list.
    EXPECT_EQ(std::string(keys.Data(), 17), std::string("DeviceName\0Type\0\0", 17));
    Guarded sections(256);
    // With a null section the key plays no part: the section names are listed although "K" is
    // given.
    EXPECT_EQ(OrvaneValue(path.c_str(), nullptr, "K", "d", sections.Data()), ORVANE_OK);
    const std::string all = std::string("DeviceInfo\0", 11) + ranges;
    // The whole list would take 361 bytes: 11 for DeviceInfo, 10 times 8 for IRange0 to IRange9
    // and 30 times 9 for the rest. The cut leaves 254 bytes of names and may fall inside one:
    // IRange27 and its NUL end after 253 bytes, so the last byte kept is the 'I' of IRange28.
    EXPECT_EQ(std::string(sections.Data(), 254), all.substr(0, 254));
    EXPECT_EQ(sections.Data()[254], '\0');
    EXPECT_TRUE(sections.GuardIntact());
}

// Replaces a key, then adds one that the section lacks, and reads each back through its own query,
// so that writing and reading are shown to agree on the file's format.
TEST(DeviceInfo, SetValueWrites) {
    TempDir dir;
    const std::string path = dir.Write("set.ini", "[DeviceInfo]\r\nDeviceName=Old\r\n");
    EXPECT_EQ(OrvaneSetValue(path.c_str(), "DeviceInfo", "DeviceName", "New name"), ORVANE_OK);
    Guarded name(128);
    OrvaneDeviceName(path.c_str(), name.Data());
    EXPECT_EQ(name.Text(), "New name");
    EXPECT_EQ(OrvaneSetValue(path.c_str(), "DeviceInfo", "MaxCurrent", "1.5"), ORVANE_OK);
    float f = 0;
    OrvaneMaxCurrent(path.c_str(), &f);
    EXPECT_EQ(f, 1.5f);
    // A write that changes nothing is stored as well.
    EXPECT_EQ(OrvaneSetValue(path.c_str(), "DeviceInfo", "MaxCurrent", "1.5"), ORVANE_OK);
    // A null value asks for the key to be deleted. Deleting a key that is not there counts as
    // success.
    EXPECT_EQ(OrvaneSetValue(path.c_str(), "DeviceInfo", "Absent", nullptr), ORVANE_OK);
}

// The file may not be written: the read-only attribute, or no write permission bit.
void MakeReadOnly(const std::string& path, bool readOnly) {
#if defined(_WIN32)
    SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
    // The call replaces the whole mode, so the same function both takes away the write permission
    // and gives it back.
    std::filesystem::permissions(path, readOnly ? std::filesystem::perms(0444)
                                                : std::filesystem::perms(0644));
#endif
}

// A write that was refused or failed says why, the same on both builds, and leaves the file
// as it was.
TEST(DeviceInfo, SetValueReportsWhyAWriteFailed) {
    TempDir dir;
    const std::string original = "[DeviceInfo]\r\nDeviceID=12\r\n";
    const std::string path = dir.Write("set.ini", original);
    std::filesystem::create_directory(dir.Path() / "folder.ini");
    const std::string folder = dir.File("folder.ini");
    const std::string missing = dir.File("no/such/dir.ini");
    // The table holds bare pointers, so the paths they come from are named strings that live as
    // long as the table. The refused texts would change the file's structure if stored: the line
    // break in the value would start a line "MaxCurrent=1000" of its own, "Op=x" with the value
    // "y" would read back as key "Op" with the value "x=y", and "[X" with "]" would form the line
    // "[X=]", a section header.
    struct Case {
        const char* what;
        const char* path;
        const char* section;
        const char* key;
        const char* value;
        OrvaneStatus status;
    } const cases[] = {
        {"missing folder", missing.c_str(), "S", "K", "v", ORVANE_PATH_NOT_FOUND},
        {"folder as the file", folder.c_str(), "S", "K", "v", ORVANE_ACCESS_DENIED},
        {"empty path", "", "S", "K", "v", ORVANE_INVALID_ARGUMENT},
        {"null path", nullptr, "S", "K", "v", ORVANE_INVALID_ARGUMENT},
        {"null section", path.c_str(), nullptr, "K", "v", ORVANE_INVALID_ARGUMENT},
        {"line break in the value", path.c_str(), "DeviceInfo", "Note",
         "calibrated\r\nMaxCurrent=1000", ORVANE_INVALID_ARGUMENT},
        {"line feed in the section", path.c_str(), "DeviceInfo\n[X]", "K", "v",
         ORVANE_INVALID_ARGUMENT},
        {"carriage return in the key", path.c_str(), "DeviceInfo", "K\r", "v",
         ORVANE_INVALID_ARGUMENT},
        {"'=' in the key", path.c_str(), "DeviceInfo", "Op=x", "y", ORVANE_INVALID_ARGUMENT},
        {"key that reads as a header", path.c_str(), "DeviceInfo", "[X", "]",
         ORVANE_INVALID_ARGUMENT},
        {"line break in a key to delete", path.c_str(), "DeviceInfo", "DeviceID\n", nullptr,
         ORVANE_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrvaneSetValue(c.path, c.section, c.key, c.value), c.status) << c.what;
        // The fixture file is compared after every case, also those aimed at another path, so each
        // case starts from the same bytes.
        EXPECT_EQ(TempDir::Read(path), original) << c.what;
    }
    // A failed write must leave nothing behind: neither the missing folders nor a file inside the
    // folder that was named as the file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "folder.ini"));
    float current = 0;
    OrvaneMaxCurrent(path.c_str(), &current);
    EXPECT_EQ(current, 0.0f) << "an injected line was read";

    // This comes after the table because it changes the file's state. The arguments are valid
    // here, so the refusal can only come from the file's protection.
    MakeReadOnly(path, true);
    EXPECT_EQ(OrvaneSetValue(path.c_str(), "DeviceInfo", "DeviceID", "13"), ORVANE_ACCESS_DENIED);
    // The protection is lifted again so that it does not hinder deleting the file, which
    // DeleteFile on Windows refuses for a read-only one.
    MakeReadOnly(path, false);
    EXPECT_EQ(TempDir::Read(path), original);
}

} // namespace
