// The profile writer: where keys and sections go, deletes, no-op writes and failures; and,
// for ours only, that a write is a minimal byte-exact edit, refuses line breaks, keeps
// permissions and leaves no stray files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using namespace std::string_literals;

std::string ReadString(const std::string& path, const char* section, const char* key) {
    char buffer[512];
    GetPrivateProfileStringA(section, key, "<absent>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

bool Write(const std::string& path, const char* section, const char* key, const char* value) {
    return WriteProfileValue(section, key, value, path.c_str()) != FALSE;
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ProfileWrite, ReadBackGivesWhatWasWritten) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* readSection;
        const char* readKey;
        std::string expected;
    } const cases[] = {
        {"S", "K", "v", "S", "K", "v"},
        {"S", "K", "", "S", "K", ""},
        {"S", "K", "  lead", "S", "K", "lead"},
        {"S", "K", "a = b ; c", "S", "K", "a = b ; c"},
        {"S", "K", "\"quoted\"", "S", "K", "quoted"},
        {" Spaced ", "\tKey ", "x", "Spaced", "Key", "x"},
        {"New", "K", "n", "new", "k", "n"},
        {"S", "A", "changed", "S", "A", "changed"},
        {"", "Top", "t", "", "Top", "t"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.Write("rb.ini", "[S]\r\nA=1\r\nB=2\r\n");
        EXPECT_TRUE(Write(path, c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(ReadString(path, c.readSection, c.readKey), c.expected)
            << c.section << "/" << c.key;
        if (std::string(c.key) != "A") {
            EXPECT_EQ(ReadString(path, "S", "A"), "1") << "other key lost";
        }
        EXPECT_EQ(ReadString(path, "S", "B"), "2") << "other key lost";
    }
}

TEST(ProfileWrite, NewFileInAnExistingFolder) {
    TempDir dir;
    const std::string path = dir.File("new.ini");
    EXPECT_TRUE(Write(path, "DeviceInfo", "DeviceID", "12"));
    EXPECT_EQ(ReadString(path, "DeviceInfo", "DeviceID"), "12");
    EXPECT_EQ(
        static_cast<int32_t>(GetPrivateProfileIntA("DeviceInfo", "DeviceID", -1, path.c_str())),
        12);
}

TEST(ProfileWrite, NewKeyGoesToTheFirstSectionOfItsName) {
    TempDir dir;
    const std::string path = dir.Write("s.ini", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n[S]\r\nC=3\r\n");
    EXPECT_TRUE(Write(path, "S", "D", "4"));
    // A key in the later section of that name would be invisible.
    EXPECT_EQ(ReadString(path, "S", "D"), "4");
    EXPECT_EQ(ReadString(path, "T", "B"), "2");
}

TEST(ProfileWrite, ExistingKeyKeepsItsStoredName) {
    TempDir dir;
    const std::string path = dir.Write("s.ini", "[Sect]\r\nMaxCurrent=1\r\n");
    EXPECT_TRUE(Write(path, "SECT", "maxcurrent", "2.5"));
    EXPECT_EQ(ReadString(path, "Sect", "MaxCurrent"), "2.5");
    const std::string text = TempDir::Read(path);
    EXPECT_NE(text.find("MaxCurrent="), std::string::npos) << text;
    EXPECT_EQ(text.find("maxcurrent"), std::string::npos) << text;
}

TEST(ProfileWrite, Deletes) {
    TempDir dir;
    const std::string original = "[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n";
    std::string path = dir.Write("d.ini", original);
    EXPECT_TRUE(Write(path, "S", "A", nullptr));
    EXPECT_EQ(ReadString(path, "S", "A"), "<absent>");
    EXPECT_EQ(ReadString(path, "S", "B"), "2");
    EXPECT_EQ(ReadString(path, "T", "C"), "3");

    path = dir.Write("d.ini", original);
    EXPECT_TRUE(Write(path, "S", nullptr, nullptr));
    EXPECT_EQ(ReadString(path, "S", "A"), "<absent>");
    EXPECT_EQ(ReadString(path, "S", "B"), "<absent>");
    EXPECT_EQ(ReadString(path, "T", "C"), "3");
}

TEST(ProfileWrite, WritesThatChangeNothingLeaveTheFileAlone) {
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
    } const cases[] = {
        {"same value", "S", "A", "1"},
        {"same value, other case of names", "s", "a", "1"},
        {"delete an absent key", "S", "Z", nullptr},
        {"delete in an absent section", "Z", "A", nullptr},
        {"delete an absent section", "Z", nullptr, nullptr},
    };
    TempDir dir;
    // Neither CRLF throughout nor free of comments: any rewrite would show.
    const std::string original = "; note\n\n[S]\n  A = 1  \n[T]\nB=2";
    for (const Case& c : cases) {
        const std::string path = dir.Write("same.ini", original);
        const bool ok = Write(path, c.section, c.key, c.value);
        EXPECT_EQ(TempDir::Read(path), original) << c.what;
        EXPECT_TRUE(ok) << c.what; // nothing to do is no failure
    }
    Write(dir.File("none.ini"), "S", "A", nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.ini")));
}

// The platform's conformance tests: error 2, the file untouched, none created.
TEST(ProfileWrite, NullSectionFails) {
    TempDir dir;
    const std::string original = "[S]\r\nA=1\r\n";
    const std::string path = dir.Write("n.ini", original);
    SetLastError(0);
    EXPECT_FALSE(Write(path, nullptr, "A", "2"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(Write(path, nullptr, nullptr, nullptr));
    EXPECT_EQ(TempDir::Read(path), original);
    SetLastError(0);
    EXPECT_FALSE(Write(dir.File("none.ini"), nullptr, "key", "string"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.ini")));
}

// The platform's conformance tests: a file built up, then keys and sections deleted, byte for
// byte; bytes before the first header (NULs among them) are kept.
TEST(ProfileWrite, PlatformConformanceSequence) {
    TempDir dir;
    const std::string path = dir.File("built.ini");
    struct Step {
        const char* section;
        const char* key;
        const char* value;
        const char* file; // after the step
    } const steps[] = {
        {"App1", "key1", "string1", "[App1]\r\nkey1=string1\r\n"},
        {"App1", "key2", "string2", "[App1]\r\nkey1=string1\r\nkey2=string2\r\n"},
        {"App1", "key3", "string3", "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n"},
        {"App2", "key4", "string4",
         "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n"},
        {"App3", "key5", "string5",
         "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n"
         "[App3]\r\nkey5=string5\r\n"},
        {"App1", "key2", nullptr,
         "[App1]\r\nkey1=string1\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\n"
         "key5=string5\r\n"},
        {"App1", "key2", nullptr,
         "[App1]\r\nkey1=string1\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\n"
         "key5=string5\r\n"},
        {"App1", nullptr, "string1", "[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n"},
        {"App2", nullptr, nullptr, "[App3]\r\nkey5=string5\r\n"},
        {"App3", "key5", nullptr, "[App3]\r\n"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(Write(path, step.section, step.key, step.value)) << step.file;
        EXPECT_EQ(TempDir::Read(path), step.file);
    }
    const std::string empty = dir.File("empty.ini");
    EXPECT_TRUE(Write(empty, "App", "key", ""));
    EXPECT_EQ(TempDir::Read(empty), "[App]\r\nkey=\r\n");

#ifndef _WIN32
    // Windows keeps them too; Wine 8.0, where the Windows suite runs, does not.
    const std::string head("Data \0 before \0 first \0 section", 31);
    const std::string nuls = dir.Write("nuls.ini", head);
    EXPECT_TRUE(Write(nuls, "section1", "key1", "string1"));
    EXPECT_EQ(TempDir::Read(nuls), head + "\r\n[section1]\r\nkey1=string1\r\n");
#endif
}

// The platform's conformance tests: an empty file name is refused with error 5.
TEST(ProfileWrite, EmptyFileNameIsRefused) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("App", "key", "string", ""));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(ProfileWrite, MissingFolderAndFolderPath) {
    TempDir dir;
    SetLastError(0);
    EXPECT_FALSE(Write(dir.File("missing/x.ini"), "S", "A", "1"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
    EXPECT_TRUE(Listing(dir.Path()).empty());

    std::filesystem::create_directory(dir.Path() / "sub");
    SetLastError(0);
    EXPECT_FALSE(Write(dir.File("sub"), "S", "A", "1"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "sub"));
    EXPECT_TRUE(Listing(dir.Path() / "sub").empty());
}

struct EditCase {
    const char* what;
    // These are std::string and not char pointers because a case may hold a NUL in the middle of a
    // line, which the s suffix on the literal keeps.
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
    // What the platform's reader gives for the section and key afterwards (for a section
    // deleted, for its key "y").
    const char* reads;
};

// Every byte but the edited line (or the added line or section) stays.
TEST(ProfileWrite, EditsAreLossless) {
    const EditCase cases[] = {
        {"value replaced, rest kept",
         "; comment\r\n\r\n[Sect]  trailing\r\n  key = old  \r\nOther=x\r\n", "SECT", "KEY", "new",
         "; comment\r\n\r\n[Sect]  trailing\r\nkey=new\r\nOther=x\r\n", "new"},
        {"line end of the line kept", "[S]\nA=1\r\nB=2\n", "S", "A", "22", "[S]\nA=22\r\nB=2\n",
         "22"},
        {"text after NUL replaced", "[S]\nA=1\0junk\nB=2\n"s, "S", "A", "5", "[S]\nA=5\nB=2\n",
         "5"},
        {"line without =", "[S]\nA\nB=2\n", "S", "A", "1", "[S]\nA=1\nB=2\n", "1"},
        {"value with trailing blanks", "[S]\nA=1\n", "S", "A", "1 ", "[S]\nA=1 \n", "1"},
        {"quotes as given", "[S]\nA=1\n", "S", "A", "\"q\"", "[S]\nA=\"q\"\n", "q"},
        {"after the last non-blank line", "[S]\nA=1\n\n \t\n[T]\nB=2\n", "S", "C", "3",
         "[S]\nA=1\nC=3\n\n \t\n[T]\nB=2\n", "3"},
        {"into the first section of the name", "[S]\nA=1\n[S]\nB=2\n", "S", "B", "9",
         "[S]\nA=1\nB=9\n[S]\nB=2\n", "9"},
        {"after an empty header", "[S]\n[T]\n", "S", "A", "1", "[S]\nA=1\n[T]\n", "1"},
        {"header without line end", "[S]", "S", "A", "1", "[S]\r\nA=1\r\n", "1"},
        {"last line without line end", "[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n", "2"},
        {"CR file", "[S]\rA=1\r", "S", "B", "2", "[S]\rA=1\rB=2\r", "2"},
        {"new section, CRLF file", "[S]\r\nA=1\r\n", "N", "K", "v", "[S]\r\nA=1\r\n[N]\r\nK=v\r\n",
         "v"},
        {"new section, LF file", "[S]\nA=1\n", "N", "K", "v", "[S]\nA=1\n[N]\nK=v\n", "v"},
        {"new section, no final end", "[S]\r\nA=1", "N", "K", "v", "[S]\r\nA=1\r\n[N]\r\nK=v\r\n",
         "v"},
        {"new section in an empty file", "", "N", "K", "v", "[N]\r\nK=v\r\n", "v"},
        {"names lose leading blanks only", "[S]\n", "  N  ", " K\t", "  v  ",
         "[S]\n[N  ]\nK\t=v  \n", "v"},
        {"empty section at the top", "[S]\nA=1\n", "", "K", "v", "K=v\n[S]\nA=1\n", "v"},
        {"after the top section's keys", "X=1\n\n[S]\n", "", "K", "v", "X=1\nK=v\n\n[S]\n", "v"},
        {"top section after the mark", "\xEF\xBB\xBF[S]\n", "", "K", "v", "\xEF\xBB\xBFK=v\n[S]\n",
         "v"},
        {"stored name's case kept", "[S]\nKey=1\n", "S", "KEY", "2", "[S]\nKey=2\n", "2"},
        {"delete key", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", nullptr, "[S]\r\nB=2\r\n", "<absent>"},
        {"delete searches every section", "[S]\nX=1\n[T]\nA=0\n[S]\nA=1\n", "S", "A", nullptr,
         "[S]\nX=1\n[T]\nA=0\n[S]\n", "<absent>"},
        {"delete last line", "[S]\nA=1\nB=2", "S", "B", nullptr, "[S]\nA=1\n", "<absent>"},
        {"delete does not trim", "[S]\nA=1\n", " S", "A", nullptr, "[S]\nA=1\n", "1"},
        {"delete section", "[A]\nx=1\n\n[S]\ny=2\n; c\n[B]\nz=3\n", "s", nullptr, nullptr,
         "[A]\nx=1\n\n[B]\nz=3\n", "<absent>"},
        {"delete first section only", "[S]\ny=2\n[S]\nz=3\n", "S", nullptr, nullptr, "[S]\nz=3\n",
         "<absent>"},
        {"delete last section", "[A]\nx=1\n[S]\ny=2", "S", nullptr, nullptr, "[A]\nx=1\n",
         "<absent>"},
        {"delete top section",
         "\xEF\xBB\xBF"
         "y=1\n[S]\n",
         "", nullptr, nullptr, "\xEF\xBB\xBF[S]\n", "<absent>"},
    };
    TempDir dir;
    for (const EditCase& c : cases) {
        const std::string path = dir.Write("edit.ini", c.before);
        EXPECT_TRUE(Write(path, c.section, c.key, c.value)) << c.what;
        EXPECT_EQ(TempDir::Read(path), c.after) << c.what;
        EXPECT_EQ(ReadString(path, c.section, c.key != nullptr ? c.key : "y"), c.reads) << c.what;
    }
}

TEST(ProfileWrite, NewFileUsesCrLf) {
    TempDir dir;
    const std::string path = dir.File("new.ini");
    EXPECT_TRUE(Write(path, "S", "A", "1"));
    EXPECT_TRUE(Write(path, "S", "B", "2"));
    EXPECT_TRUE(Write(path, "T", "C", "3"));
    EXPECT_EQ(TempDir::Read(path), "[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n");
}

TEST(ProfileWrite, LongLinesAroundTheEdit) {
    TempDir dir;
    const std::string big(10000, 'x');
    const std::string before = "[Pad]\nP=" + big + "\n[S]\nA=" + big + "\nB=2\n" + big + "\n";
    const std::string path = dir.Write("long.ini", before);
    EXPECT_TRUE(Write(path, "S", "A", "short"));
    EXPECT_EQ(TempDir::Read(path), "[Pad]\nP=" + big + "\n[S]\nA=short\nB=2\n" + big + "\n");
    EXPECT_TRUE(Write(path, "S", "C", big.c_str()));
    EXPECT_EQ(TempDir::Read(path),
              "[Pad]\nP=" + big + "\n[S]\nA=short\nB=2\n" + big + "\nC=" + big + "\n");
    // The same long value again changes nothing.
    EXPECT_TRUE(Write(path, "S", "C", big.c_str()));
    EXPECT_EQ(ReadString(path, "S", "B"), "2");
}

TEST(ProfileWrite, LineBreaksAreRefused) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } const cases[] = {
        {"S\n[X]", "A", "1"}, {"S", "A\rB", "1"},        {"S", "A", "1\r\nB=2"},
        {"S", "A", "\n"},     {"S\r", nullptr, nullptr}, {"S", "A\n", nullptr},
    };
    TempDir dir;
    const std::string original = "[S]\nA=1\n";
    for (const Case& c : cases) {
        const std::string path = dir.Write("inj.ini", original);
        EXPECT_FALSE(Write(path, c.section, c.key, c.value));
        EXPECT_EQ(TempDir::Read(path), original);
        EXPECT_FALSE(Write(dir.File("fresh.ini"), c.section, c.key, c.value));
        EXPECT_FALSE(std::filesystem::exists(dir.File("fresh.ini")));
    }
}

// A key whose line would read as another key ('=' in it) or as a section header ('[' first,
// ']' in the line) is refused like a line break; deleting such a key finds nothing to delete.
TEST(ProfileWrite, KeysThatWouldReadAsSomethingElseAreRefused) {
    struct Case {
        const char* key;
        const char* value;
        bool refused;
    } const cases[] = {
        {"A=B", "1", true}, {"=", "1", true},   {" [K", "a]b", true}, {"[K]", "1", true},
        {"[K", "1", false}, {"K]", "1", false}, {"K", "a]=b", false}, {"K[", "]", false},
    };
    TempDir dir;
    const std::string original = "[S]\nA=1\n";
    for (const Case& c : cases) {
        const std::string path = dir.Write("key.ini", original);
        const bool written = Write(path, "S", c.key, c.value);
        const DWORD error = GetLastError();
        EXPECT_EQ(written, !c.refused) << c.key;
        if (c.refused) {
            EXPECT_EQ(TempDir::Read(path), original) << c.key;
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        } else {
            EXPECT_EQ(ReadString(path, "S", c.key), c.value) << c.key;
        }
    }
    const std::string path = dir.Write("key.ini", original);
    EXPECT_TRUE(Write(path, "S", "A=B", nullptr));
    EXPECT_EQ(TempDir::Read(path), original);
}

#ifndef _WIN32
TEST(ProfileWrite, NoStrayFilesAndPermissionsKept) {
    TempDir dir;
    const std::string path = dir.Write("perm.ini", "[S]\nA=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Write(path, "S", "A", std::to_string(i).c_str()));
    EXPECT_TRUE(Write(path, "T", "B", "x"));
    EXPECT_TRUE(Write(path, "S", "A", nullptr));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"perm.ini"});
}

TEST(ProfileWrite, LinkIsFollowed) {
    TempDir dir;
    const std::string target = dir.Write("target.ini", "[S]\nA=1\n");
    std::filesystem::create_symlink(target, dir.Path() / "link.ini");
    EXPECT_TRUE(Write(dir.File("link.ini"), "S", "A", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.ini"));
    EXPECT_EQ(TempDir::Read(target), "[S]\nA=2\n");
}
#endif

} // namespace

namespace {

// Random files and random writes: a write changes what it names and nothing else a reader can
// see, and its bytes differ from the old file's in one place only.
struct Probe {
    // The name from the last header above the key, without the blanks around it; empty for keys
    // that stand before the first header.
    std::string section;
    std::string key;
};

std::string Fold(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

class RandomFiles {
public:
    explicit RandomFiles(unsigned seed) : random_(seed) {}

    unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }

    std::string Name() {
        static const char* const kNames[] = {"A", "b", "Key", "KEY", "Dev", "x y", "S", "s"};
        return kNames[Below(8)];
    }

    std::string Value() {
        static const char* const kValues[] = {"1",
                                              "two words",
                                              "a=b",
                                              "; not a comment",
                                              "#",
                                              "0x1F",
                                              "long value with several words"};
        return kValues[Below(7)];
    }

    std::string Blanks() {
        static const char* const kRuns[] = {"", "", "", " ", "\t", " \t ", "\x0B"};
        return kRuns[Below(7)];
    }

    std::string End() {
        static const char* const kEnds[] = {"\n", "\r\n", "\r\n", "\r"};
        return kEnds[Below(4)];
    }

    // A file and the names it uses.
    std::string File(std::vector<Probe>& probes) {
        std::string text = Below(8) == 0 ? "\xEF\xBB\xBF" : "";
        std::string section;
        const unsigned lines = Below(14);
        for (unsigned i = 0; i < lines; ++i) {
            std::string line;
            switch (Below(8)) {
            case 0:
                section = Name();
                line = Blanks() + "[" + Blanks() + section + Blanks() + "]" +
                       (Below(3) == 0 ? " text" : "");
                break;
            case 1:
                line = Below(2) ? "; comment" : Blanks();
                break;
            case 2: {
                const std::string key = Name();
                line = key;
                probes.push_back({section, key});
                break;
            }
            default: {
                const std::string key = Name();
                line = Blanks() + key + Blanks() + "=" + Blanks() + Value() + Blanks();
                if (Below(10) == 0)
                    line += std::string("\0junk", 5);
                probes.push_back({section, key});
            }
            }
            text += line;
            if (i + 1 < lines || Below(4) != 0)
                text += End();
        }
        return text;
    }

private:
    std::mt19937 random_;
};

std::map<std::string, std::string> Reads(const std::string& path,
                                         const std::vector<Probe>& probes) {
    std::map<std::string, std::string> seen;
    for (const Probe& p : probes)
        seen[Fold(p.section) + "|" + Fold(p.key)] =
            ReadString(path, p.section.c_str(), p.key.c_str());
    return seen;
}

// The changed bytes, once the common start and end are taken off: old and new middle parts.
std::pair<std::string, std::string> Difference(const std::string& a, const std::string& b) {
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    return {a.substr(head, a.size() - head - tail), b.substr(head, b.size() - head - tail)};
}

size_t LineBreaks(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        n += c == '\n' || c == '\r';
    return n;
}

TEST(ProfileWrite, RandomWritesChangeOnlyWhatTheyName) {
    RandomFiles random(99);
    TempDir dir;
    for (int round = 0; round < 100; ++round) {
        std::vector<Probe> probes;
        const std::string before = random.File(probes);
        const std::string path = dir.Write("random.ini", before);
        const std::string section = random.Below(5) == 0 ? "" : random.Name();
        const std::string key = random.Name();
        const std::string value = random.Value();
        const unsigned op = random.Below(6); // 0: delete key, 1: delete section, else set
        probes.push_back({section, key});
        probes.push_back({"New", "K"});
        const auto oldReads = Reads(path, probes);

        ASSERT_TRUE(Write(path, section.c_str(), op == 1 ? nullptr : key.c_str(),
                          op <= 1 ? nullptr : value.c_str()));
        const std::string after = TempDir::Read(path);
        const auto newReads = Reads(path, probes);
        const std::string named = Fold(section) + "|" + Fold(key);
        const std::string what = "round " + std::to_string(round);
        for (const auto& [probe, text] : oldReads) {
            const std::string probeSection = probe.substr(0, probe.find('|'));
            const bool touched = op == 1   ? probeSection == Fold(section)
                                 : op == 0 ? probeSection == Fold(section) && probe == named
                                           : probe == named;
            if (!touched) {
                EXPECT_EQ(newReads.at(probe), text) << what << " probe " << probe;
            }
        }
        if (op >= 2) {
            EXPECT_EQ(newReads.at(named), value) << what;
        }
        if (op != 1) {
            const auto [removed, added] = Difference(before, after);
            EXPECT_LE(LineBreaks(removed), 2u) << what;
            EXPECT_LE(LineBreaks(added), 6u) << what;
        }
    }
}

} // namespace
