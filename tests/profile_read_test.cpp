// The profile reader: lines, blanks, headers, keys, quotes, capacity and integers, on small
// files written byte for byte. Expectations outside "#ifndef _WIN32" hold for the platform's
// own functions too.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "device_info/device_info.h"
#include "platform/platform.h"
#include "tests/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "tests/other_user.h"
#endif

namespace {

using namespace std::string_literals;

// Reads into a buffer larger than the capacity and checks that nothing past it was touched.
// The buffer is filled with '#', which no case reads.
std::string ReadString(const std::string& path, const char* section, const char* key,
                       const char* defaultText, DWORD capacity = 256) {
    std::string buffer(capacity + 16, '#');
    const DWORD n =
        GetPrivateProfileStringA(section, key, defaultText, &buffer[0], capacity, path.c_str());
    EXPECT_EQ(buffer.substr(capacity), std::string(16, '#')) << "written past the capacity";
    const std::string text(buffer.c_str());
    EXPECT_EQ(n, text.size()) << "returned length";
#ifndef _WIN32
    // Ours leaves even the bytes between the terminator and the capacity alone.
    if (text.size() < capacity) {
        EXPECT_EQ(buffer.find_first_not_of('#', text.size() + 1), std::string::npos)
            << "written past the terminator";
    }
#endif
    return text;
}

struct ReadCase {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    const char* defaultText;
    std::string expected;
};

void ExpectRead(const std::string& path, const ReadCase& c) {
    EXPECT_EQ(ReadString(path, c.section, c.key, c.defaultText), c.expected) << c.what;
}

// Writes each case's file in dir, in turn under one name, and checks it with check.
template <typename Case, size_t kN>
void CheckEachOnItsFile(const TempDir& dir, const Case (&cases)[kN],
                        void (*check)(const std::string&, const Case&)) {
    for (const Case& c : cases)
        check(dir.Write("case.ini", c.file), c);
}

TEST(ProfileRead, LexicalRules) {
    const ReadCase cases[] = {
        // Line ends.
        {"LF", "[S]\nA=1\nB=2\n", "S", "B", "d", "2"},
        {"CR", "[S]\rA=1\rB=2\r", "S", "B", "d", "2"},
        {"CRLF", "[S]\r\nA=1\r\nB=2\r\n", "S", "B", "d", "2"},
        {"mixed ends", "[S]\r\nA=1\rB=2\nC=3", "S", "C", "d", "3"},
        {"no final end", "[S]\nA=1", "S", "A", "d", "1"},
        {"empty lines", "\n\n\r\n[S]\n\n\rA=1\n\n", "S", "A", "d", "1"},
        {"NUL ends content", "[S]\nA=1\0junk\nB=2"s, "S", "A", "d", "1"},
        {"line after NUL", "[S]\nA=1\0junk\nB=2"s, "S", "B", "d", "2"},
#ifndef _WIN32
        // The platform reads on past a NUL to the header's ']' and names the section "S".
        {"NUL hides the bracket", "[T]\n[S\0]\nA=1"s, "S", "A", "d", "d"},
#endif
        {"byte order mark", "\xEF\xBB\xBF[S]\nA=1\n", "S", "A", "d", "1"},
        {"mark before a key",
         "\xEF\xBB\xBF"
         "A=1\n",
         "", "A", "d", "1"},
        // Blanks: space, TAB, VT, FF, Ctrl-Z.
        {"blanks trimmed", " \t[ S ]\t\n\x0B A \x0C= \x1A v a l \t\n", "S", "A", "d", "v a l"},
        {"caller's names trimmed", "[S]\nA=1\n", " S\t", "\x1A A \x0B", "d", "1"},
        {"inner blanks kept", "[S]\nA  B=1\n", "S", "A  B", "d", "1"},
        {"inner blanks exact", "[S]\nA  B=1\n", "S", "A B", "d", "d"},
        {"inner tab is not a space", "[S]\nA\tB=1\n", "S", "A B", "d", "d"},
        // The names the caller passes also lose CR and LF at their ends.
        {"caller's line breaks trimmed", "[S]\nA=1\n", "\r\nS\r", "A\n", "d", "1"},
        // Section headers.
        {"text after ]", "[S] trailing\nA=1\n", "S", "A", "d", "1"},
        {"last ] ends the name", "[S]x]\nA=1\n", "S]x", "A", "d", "1"},
        {"not the first ]", "[S]x]\nA=1\n", "S", "A", "d", "d"},
        {"header name with =", "[S=1]\nA=1\n", "S=1", "A", "d", "1"},
        {"[ without ] is a key", "[S\nA=1\n", "", "A", "d", "1"},
        {"[ without ] as key", "[S=5\n", "", "[S", "d", "5"},
        {"[ not first", "x[S]\nA=1\n", "S", "A", "d", "d"},
        // Keys and values.
        {"first = splits", "[S]\nA=b=c\n", "S", "A", "d", "b=c"},
        {"; is no comment", "[S]\n;A=1\n", "S", ";A", "d", "1"},
        {"# is no comment", "[S]\n#A=1\n", "S", "#A", "d", "1"},
        {"; inside a value", "[S]\nD=4 ;c\n", "S", "D", "d", "4 ;c"},
        {"line without =", "[S]\nA\n", "S", "A", "d", "d"},
        {"it hides a later line", "[S]\nA\nA=1\n", "S", "A", "d", "d"},
        {"key with blanks before =", "[S]\nA \t=1\n", "S", "A", "d", "1"},
        {"empty value", "[S]\nA=\n", "S", "A", "d", ""},
        {"blank value", "[S]\nA= \t \n", "S", "A", "d", ""},
        {"key wanted with =", "[S]\nA=B=1\n", "S", "A=B", "d", "d"},
        // Sections and precedence.
        {"before the first header", "A=1\n[S]\nB=2\n", "", "A", "d", "1"},
        {"not in the top section", "A=1\n[S]\nB=2\n", "", "B", "d", "d"},
        {"case-insensitive", "[sEcT]\nkEy=v\n", "SECT", "KEY", "d", "v"},
        {"high bytes exact", "[\xC4]\nA=1\n", "\xE4", "A", "d", "d"},
        {"high bytes same", "[\xC4]\n\xE4=1\n", "\xC4", "\xE4", "d", "1"},
        {"later section invisible", "[S]\nA=1\n[T]\n[S]\nB=2\n", "S", "B", "d", "d"},
        {"even when the first is empty", "[S]\n[S]\nA=1\n", "S", "A", "d", "d"},
        {"first key wins", "[S]\nA=1\nA=2\n", "S", "A", "d", "1"},
        {"other sections skipped", "[T]\nA=0\n[S]\nA=1\n", "S", "A", "d", "1"},
        {"section ends at header", "[S]\n[T]\nA=1\n", "S", "A", "d", "d"},
        {"missing section", "[T]\nA=1\n", "S", "A", "d", "d"},
        // Defaults: trailing spaces (only) removed, NULL is empty, quotes stripped.
        {"default trailing spaces", "", "S", "A", "dflt  ", "dflt"},
        {"default keeps a tab", "", "S", "A", "dflt\t", "dflt\t"},
        {"default keeps leading", "", "S", "A", "  x", "  x"},
        {"default quoted", "", "S", "A", "\"d d\"", "d d"},
        {"default null", "[S]\n", "S", "A", nullptr, ""},
        // Quotes.
        {"double quotes", "[S]\nA=\"q\"\n", "S", "A", "d", "q"},
        {"single quotes", "[S]\nA='q'\n", "S", "A", "d", "q"},
        {"quotes after trim", "[S]\nA= \"q \" \t\n", "S", "A", "d", "q "},
        {"unmatched", "[S]\nA=\"q'\n", "S", "A", "d", "\"q'"},
        {"lone quote", "[S]\nA=\"\n", "S", "A", "d", "\""},
        {"empty quotes", "[S]\nA=\"\"\n", "S", "A", "d", ""},
        {"inner quotes stay", "[S]\nA=a\"b\"\n", "S", "A", "d", "a\"b\""},
        {"one pair only", "[S]\nA=\"a\"b\"\n", "S", "A", "d", "a\"b"},
        {"double pair", "[S]\nA=\"\"x\"\"\n", "S", "A", "d", "\"x\""},
    };
    TempDir dir;
    CheckEachOnItsFile(dir, cases, ExpectRead);
}

TEST(ProfileRead, CapacityCutsTheText) {
    struct Case {
        std::string value;
        DWORD capacity;
        std::string expected;
    } const cases[] = {
        {"abcdef", 4, "abc"}, {"abcdef", 1, ""},        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},   {"\"abcdef\"", 4, "abc"}, {"\"ab\"", 4, "ab"},
        {"\"abc", 3, "\"a"},  {"'ab", 2, "'"},          {"ab  ", 3, "ab"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.Write("cap.ini", "[S]\nA=" + c.value + "\n");
        EXPECT_EQ(ReadString(path, "S", "A", "d", c.capacity), c.expected)
            << c.value << " capacity " << c.capacity;
        EXPECT_EQ(ReadString(path, "S", "none", c.value.c_str(), c.capacity), c.expected)
            << "as default: " << c.value << " capacity " << c.capacity;
    }
}

TEST(ProfileRead, CapacityZeroWritesNothing) {
    TempDir dir;
    const std::string path = dir.Write("a.ini", "[S]\nA=1\n");
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(GetPrivateProfileStringA("S", "A", "d", buffer, 0, path.c_str()), 0u);
    EXPECT_EQ(std::string(buffer, 4), "####");
}

// Long lines and values straddle the reader's chunks at every kind of place.
TEST(ProfileRead, LongLinesAndValues) {
    const std::string big(10000, 'v');
    const std::string blanks(5000, ' ');
    TempDir dir;
    for (size_t pad : {0u, 1u, 4000u, 4090u, 4095u, 4096u, 8191u}) {
        const std::string filler = "[Pad]\nX=" + std::string(pad, 'p') + "\n";
        const std::string path =
            dir.Write("long.ini", filler + "[" + blanks + "S" + blanks + "]" + blanks + "\n" +
                                      std::string(9000, 'c') + "\n" + "Long=" + blanks + "\"" +
                                      big + blanks + "\"" + blanks + "\n" + "Plain=" + big +
                                      blanks + "\n" + "Q=\"" + big + "'\n" + "Last=end");
        const std::string why = "padding " + std::to_string(pad);
        EXPECT_EQ(ReadString(path, "S", "Long", "d", 20000), big + blanks) << why;
        EXPECT_EQ(ReadString(path, "S", "Plain", "d", 20000), big) << why;
        EXPECT_EQ(ReadString(path, "S", "Plain", "d", 5000), big.substr(0, 4999)) << why;
        EXPECT_EQ(ReadString(path, "S", "Q", "d", 20000), "\"" + big + "'") << why;
        EXPECT_EQ(ReadString(path, "S", "Q", "d", 100), "\"" + big.substr(0, 98)) << why;
        EXPECT_EQ(ReadString(path, "S", "Last", "d"), "end") << why;
        EXPECT_EQ(ReadString(path, "S", std::string(9000, 'c').c_str(), "d"), "d") << why;
    }
}

TEST(ProfileRead, AbsentFilesGiveTheDefault) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    EXPECT_EQ(ReadString(dir.File("none.ini"), "S", "A", "dflt"), "dflt");
    EXPECT_EQ(ReadString(dir.File("no/such/folder.ini"), "S", "A", "dflt"), "dflt");
    EXPECT_EQ(ReadString(folder, "S", "A", "dflt"), "dflt");
    EXPECT_EQ(ReadString(dir.Write("empty.ini", ""), "S", "A", "dflt"), "dflt");
}

TEST(ProfileRead, BackslashSeparators) {
    TempDir dir;
    std::string path = dir.Write("a.ini", "[S]\nA=1\n");
    for (char& c : path)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(ReadString(path, "S", "A", "d"), "1");
}

// Random bytes in place of a profile: any text may come back, within the capacity.
TEST(ProfileRead, BinaryGarbage) {
    TempDir dir;
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(20000, '\0');
        for (char& c : bytes) {
            // Favour the bytes that mean something.
            const unsigned r = random() % 16;
            c = r < 8 ? "[]=\r\n\"' \0"[r] : static_cast<char>(random());
        }
        const std::string path = dir.Write("garbage.ini", bytes);
        for (const char* section : {"", "S", "]", "["})
            for (const char* key : {"", "=", "A", "\""})
                for (DWORD capacity : {1u, 2u, 7u, 300u})
                    ReadString(path, section, key, "d", capacity);
    }
}

// A null section lists the section names, a null key the key names of a section: each name
// followed by a NUL, the list by one more. The bytes are what the platform gives (Windows; Wine
// 8.0 leaves the last byte of a cut list alone, so that byte is checked on Linux only).
struct ListCase {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    const char* defaultText;
    DWORD capacity;
    DWORD result;
    std::string bytes; // from the start of the buffer; the rest stays untouched
};

void CheckList(const std::string& path, const ListCase& c) {
    std::string buffer(c.capacity + 16, '#');
    const DWORD n = GetPrivateProfileStringA(c.section, c.key, c.defaultText, &buffer[0],
                                             c.capacity, path.c_str());
    EXPECT_EQ(n, c.result) << c.what;
    size_t checked = c.bytes.size();
#ifdef _WIN32
    if (checked == c.capacity)
        --checked;
#endif
    EXPECT_EQ(buffer.substr(0, checked), c.bytes.substr(0, checked)) << c.what;
    EXPECT_EQ(buffer.substr(c.capacity), std::string(16, '#')) << c.what << ": past the capacity";
#ifndef _WIN32
    EXPECT_EQ(buffer.find_first_not_of('#', c.bytes.size()), std::string::npos)
        << c.what << ": past the list";
#endif
}

TEST(ProfileRead, NameLists) {
    const std::string three = "[ section1 ]\r\n[section2]\r\n[section3]\r\n";
    const std::string keys = "[s]\r\nname1=val1\r\nname2=\r\nname3\r\nname4=val4\r\n";
    const std::string rules = "X=1\r\n[S]\r\nA=1\r\n;B=2\r\n C\r\n=v\r\n a  = 2\r\nA=3\r\n #D=4\r\n"
                              " [E=5\r\n[F\r\n ;G=1\r\n\"q\"=1\r\n[X]\r\nH=1\r\n[s]\r\nI=1\r\n";
    const ListCase cases[] = {
        // Sections: in file order, trimmed, duplicates kept; an empty header is not listed, nor
        // are the lines before the first header.
        {"sections", three, nullptr, "x", "d", 29, 27, "section1\0section2\0section3\0\0"s},
        {"sections, exactly the list's size", three, nullptr, "x", "d", 28, 26,
         "section1\0section2\0section3\0\0"s},
        {"sections cut", three, nullptr, "x", "d", 27, 25, "section1\0section2\0section\0\0"s},
        {"cut after a NUL", three, nullptr, "x", "d", 11, 9, "section1\0\0\0"s},
        {"cut before a NUL", three, nullptr, "x", "d", 10, 8, "section1\0\0"s},
        {"sections in 2 bytes", three, nullptr, "x", "d", 2, 0, "\0\0"s},
        {"sections in 1 byte", three, nullptr, "x", "d", 1, 0, "\0"s},
        {"duplicates, empty header", "X=1\r\n[S1]\r\n[ s2 ] x\r\n[S1]\r\n[]\r\n[T\r\n[U]\r\n",
         nullptr, "x", "d", 100, 11, "S1\0s2\0S1\0U\0\0"s},
        {"null key too", three, nullptr, nullptr, "d", 100, 27,
         "section1\0section2\0section3\0\0"s},
        {"byte order mark", "\xEF\xBB\xBF[B]\r\nk=1\r\n", nullptr, "x", "d", 100, 2, "B\0\0"s},
        // No section at all: one NUL and never the default.
        {"no sections", "A=1\r\n", nullptr, "x", "d", 100, 0, "\0"s},
        {"empty file", "", nullptr, "x", "d", 100, 0, "\0"s},
        // Keys of the first section of the name, in file order, duplicates kept, trimmed; lines
        // without '=' and lines that begin with ';' are not listed; "=v" lists the empty name.
        {"keys", keys, "s", nullptr, "d", 100, 18, "name1\0name2\0name4\0\0"s},
        {"key rules", rules, "S", nullptr, "d", 100, 17, "A\0\0a\0A\0#D\0[E\0\"q\"\0\0"s},
        {"keys of the top lines", rules, "", nullptr, "d", 100, 2, "X\0\0"s},
        {"keys of another section", rules, "x", nullptr, "d", 100, 2, "H\0\0"s},
        {"keys, exactly the list's size", keys, "s", nullptr, "d", 19, 17,
         "name1\0name2\0name4\0\0"s},
        {"keys cut", keys, "s", nullptr, "d", 16, 14, "name1\0name2\0na\0\0"s},
        {"keys in 3 bytes", keys, "s", nullptr, "d", 3, 1, "n\0\0"s},
        // No keys to list: the default, as it is (trailing spaces kept), cut to the capacity;
        // the section name is not trimmed.
        {"missing section", keys, "t", nullptr, "d  ", 100, 3, "d  \0"s},
        {"section named with blanks", keys, " s", nullptr, "dflt", 100, 4, "dflt\0"s},
        {"section without keys", "[S]\r\nC\r\n;A=1\r\n[T]\r\n", "S", nullptr, "dflt", 100, 4,
         "dflt\0"s},
        {"empty section", "[S]\r\n[T]\r\n", "S", nullptr, nullptr, 100, 0, "\0"s},
        {"keys in 2 bytes", keys, "s", nullptr, "dflt", 2, 1, "d\0"s},
    };
    TempDir dir;
    CheckEachOnItsFile(dir, cases, CheckList);
    CheckList(dir.File("none.ini"),
              {"missing file, sections", "", nullptr, "x", "d", 10, 0, "\0"s});
    CheckList(dir.File("none.ini"), {"missing file, keys", "", "s", nullptr, "d ", 10, 2, "d \0"s});
}

// The cases of the platform's own conformance tests of GetPrivateProfileStringA, on their file
// with CR LF and with CR line ends.
TEST(ProfileRead, PlatformConformanceCases) {
    for (const char* end : {"\r\n", "\r"}) {
        std::string file;
        for (const char* line :
             {"[section1]", "name1=val1", "name2=\"val2\"", "name3", "name4=a", "[section2]"})
            file += line + std::string(end);
        const ListCase cases[] = {
            {"section list", file, nullptr, "name1", "default", 260, 18, "section1\0section2\0\0"s},
            {"section list cut", file, nullptr, "name1", "default", 16, 14, "section1\0secti\0\0"s},
            {"key list", file, "section1", nullptr, "default", 260, 18, "name1\0name2\0name4\0\0"s},
            {"key list cut", file, "section1", nullptr, "default", 16, 14, "name1\0name2\0na\0\0"s},
            {"empty section name", file, "", "name1", "default", 260, 7, "default\0"s},
            {"missing section", file, "notasection", "name1", "default", 260, 7, "default\0"s},
            {"null default", file, "", "name1", nullptr, 260, 0, "\0"s},
            {"empty default", file, "", "name1", "", 260, 0, "\0"s},
            {"default's trailing blanks", file, "", "name1", "default  ", 260, 7, "default\0"s},
            {"default's inner blanks", file, "", "name1", "one two  ", 260, 7, "one two\0"s},
            {"empty key name", file, "section1", "", "default", 260, 7, "default\0"s},
            {"missing key", file, "section1", "notakey", "default", 260, 7, "default\0"s},
            {"capacity of the value", file, "section1", "name1", "default", 4, 3, "val\0"s},
            {"capacity beyond it", file, "section1", "name1", "default", 5, 4, "val1\0"s},
            {"one character", file, "section1", "name4", "default", 260, 1, "a\0"s},
            {"no room for it", file, "section1", "name4", "default", 1, 0, "\0"s},
            {"quotes stripped", file, "section1", "name2", "default", 260, 4, "val2\0"s},
            {"case of the key", file, "section1", "NaMe1", "default", 260, 4, "val1\0"s},
            {"section without keys", file, "section2", "DoesntExist", "", 260, 0, "\0"s},
            {"key without '='", file, "section1", "name3", "default", 260, 7, "default\0"s},
        };
        TempDir dir;
        CheckEachOnItsFile(dir, cases, CheckList);
        for (const char* path : {static_cast<const char*>(nullptr), "", "nonexistent"}) {
            char buffer[16];
            EXPECT_EQ(GetPrivateProfileStringA("section1", "name1", "default", buffer, 16, path),
                      7u);
            EXPECT_STREQ(buffer, "default");
        }
    }
    TempDir dir;
    const std::string path =
        dir.Write("s.ini", "[s]\r\nname1=val1\r\nname2=\r\nname3\r\nname4=val4\r\n=val_no_key\r\n");
    CheckList(path, {"the empty key", "", "s", "", "", 100, 10, "val_no_key\0"s});
}

struct IntCase {
    std::string value;
    int32_t expected;
};

TEST(ProfileInt, Syntax) {
    const IntCase cases[] = {
        {"12abc", 12},
        {"1.9", 1},
        {" -7 ", -7},
        {"0x1F", 31},
        {"0X1F", 0},
        {"0b101", 5},
        {"0o17", 15},
        {"012", 12},
        {"4294967295", -1},
        {"2147483648", -2147483647 - 1},
        {"-2147483649", 2147483647},
        {"99999999999", 1215752191},
        {"+-5", 0},
        {"+5", 5},
        {"\"5\"", 5},
        {"'-0x10'", -16},
        {"abc", 0},
        {"0x", 0},
        {"0b2", 0},
        {"- 5", 0},
        {"0xfFz", 255},
        {"4294967296", 0},
        {"4294967297", 1},
        {"-4294967297", -1},
        {"42A94967297", 42},
        {"B4294967297", 0},
        // Only 29 characters count.
        {std::string(28, '0') + "12", 1},
    };
    TempDir dir;
    for (const IntCase& c : cases) {
        const std::string path = dir.Write("int.ini", "[S]\nV=" + c.value + "\n");
        EXPECT_EQ(static_cast<int32_t>(GetPrivateProfileIntA("S", "V", 77, path.c_str())),
                  c.expected)
            << c.value;
    }
}

// With a null key or section the text read is the list of names: its first name counts.
TEST(ProfileInt, NullNamesReadTheFirstName) {
    TempDir dir;
    const std::string path = dir.Write("int.ini", "[12]\r\n34=x\r\nB=2\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("12", nullptr, 7, path.c_str()), 34u);
    EXPECT_EQ(GetPrivateProfileIntA(nullptr, "34", 7, path.c_str()), 12u);
    EXPECT_EQ(GetPrivateProfileIntA("none", nullptr, 7, path.c_str()), 7u);
}

TEST(ProfileInt, EmptyTextGivesTheDefault) {
    TempDir dir;
    for (const std::string file :
         {"[S]\nV=\n", "[S]\nV=\"\"\n", "[S]\nV\n", "[S]\n", "[T]\nV=1\n"}) {
        const std::string path = dir.Write("int.ini", file);
        EXPECT_EQ(static_cast<int32_t>(GetPrivateProfileIntA("S", "V", -5, path.c_str())), -5)
            << file;
    }
    EXPECT_EQ(static_cast<int32_t>(GetPrivateProfileIntA("S", "V", -5, dir.File("no.ini").c_str())),
              -5);
}

#ifndef _WIN32
// Where ours deliberately differs from the platform.
TEST(ProfileRead, QuotedTextFillsTheCapacity) {
    TempDir dir;
    const std::string path = dir.Write("q.ini", "[S]\nA=\"abc\"\n");
    EXPECT_EQ(ReadString(path, "S", "A", "d", 4), "abc");
    EXPECT_EQ(ReadString(path, "S", "none", "'abc'", 4), "abc");
}

// Our choices where the platform's behaviour is not pinned down: the lines before the first
// header always form the first section named by the empty text, and the empty key is a name.
TEST(ProfileRead, EmptyNames) {
    const ReadCase cases[] = {
        {"empty header name is a later section", "[T]\nA=2\n[ ]\nA=1\n", "", "A", "d", "d"},
        {"empty key", "[S]\n=5\n", "S", "", "d", "5"},
    };
    TempDir dir;
    CheckEachOnItsFile(dir, cases, ExpectRead);
}

// A path without a folder names a file in the current folder (the platform looks in the
// Windows folder, so its conformance tests find no such file there).
TEST(ProfileRead, BareFileNameIsInTheCurrentFolder) {
    TempDir dir;
    dir.Write("winetest.ini", "[section1]\r\nname1=val1\r\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const std::string value = ReadString("winetest.ini", "section1", "NaMe1", "default");
    std::filesystem::current_path(before);
    EXPECT_EQ(value, "val1");
}

TEST(ProfileRead, ByteOrderMarkTextIsNotConverted) {
    TempDir dir;
    const std::string path = dir.Write("u.ini", "\xEF\xBB\xBF[S]\nA=\xC3\xA4\n");
    EXPECT_EQ(ReadString(path, "S", "A", "d"), "\xC3\xA4");
}

TEST(ProfileRead, LastErrorOfAbsentFiles) {
    TempDir dir;
    SetLastError(0);
    ReadString(dir.File("none.ini"), "S", "A", "d");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ReadString(dir.File("no/none.ini"), "S", "A", "d");
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ReadString(dir.Path().string(), "S", "A", "d");
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// Permissions do not bind the superuser, so as root the read runs as another user.
TEST(ProfileRead, UnreadableFileGivesTheDefault) {
    TempDir dir;
    const std::string path = dir.Write("secret.ini", "[S]\nA=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    auto read = [&]() -> const char* {
        if (ReadString(path, "S", "A", "d") != "d")
            return "the value of an unreadable file was read";
        return GetLastError() == ERROR_ACCESS_DENIED ? nullptr : "the error is not 5";
    };
    if (geteuid() == 0) {
        EXPECT_TRUE(AsUser(kAlice, kAlice, {}, read));
    } else {
        const char* failure = read();
        EXPECT_EQ(failure, nullptr) << failure;
    }
}

// One line of 16 MiB (sparse zeros, so a NUL ends its content early) before the wanted key.
// A line of NULs that fills the file up to the bound of a device file; one byte more and the
// file is not read at all.
TEST(ProfileRead, HugeLine) {
    TempDir dir;
    const std::string path = dir.Write("huge.ini", "[S]\nA=1");
    const std::string tail = "\nB=2\n";
    std::filesystem::resize_file(path, ORVANE_DEVICE_FILE_MAX_BYTES - tail.size());
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << tail;
    }
    EXPECT_EQ(ReadString(path, "S", "A", "d"), "1");
    EXPECT_EQ(ReadString(path, "S", "B", "d"), "2");
    EXPECT_EQ(ReadString(path, "S", "C", "d"), "d");
    std::ofstream(path, std::ios::binary | std::ios::app) << ' ';
    SetLastError(0);
    EXPECT_EQ(ReadString(path, "S", "A", "d"), "d");
    EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
}

#endif

} // namespace
