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

// Reads one value back through the platform's reader, so the tests see what a program would see:
// outer blanks and one pair of quotes are gone. An absent key gives "<absent>", and a value that
// does not fit the 512-byte buffer comes back cut short, so tests of long values compare the
// file's bytes instead.
std::string read_string(const std::string& path, const char* section, const char* key) {
    char buffer[512];
    GetPrivateProfileStringA(section, key, "<absent>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

// Puts the path first and turns the result into a bool. The null cases pass straight through: a
// null value deletes the key, and a null key deletes the whole section.
bool write(const std::string& path, const char* section, const char* key, const char* value) {
    return WriteProfileValue(section, key, value, path.c_str()) != FALSE;
}

// The names come in whatever order the directory iterator gives. The tests here compare against an
// empty folder or a single name; a comparison with several names would have to sort first.
std::vector<std::string> listing(const std::filesystem::path& folder) {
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
        // The names to read with may differ from those written: " Spaced " and "\tKey " must be
        // found as "Spaced" and "Key", and "New" as "new", which shows both the trimming and the
        // case folding.
        const char* read_section;
        const char* read_key;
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
        // Each case starts from a fresh copy, so a key added by one case cannot hide a failure in
        // the next.
        const std::string path = dir.write("rb.ini", "[S]\r\nA=1\r\nB=2\r\n");
        EXPECT_TRUE(write(path, c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(read_string(path, c.read_section, c.read_key), c.expected)
            << c.section << "/" << c.key;
        // One case writes A itself, so only the others can expect the old value there.
        if (std::string(c.key) != "A") {
            EXPECT_EQ(read_string(path, "S", "A"), "1") << "other key lost";
        }
        EXPECT_EQ(read_string(path, "S", "B"), "2") << "other key lost";
    }
}

TEST(ProfileWrite, NewFileInAnExistingFolder) {
    TempDir dir;
    const std::string path = dir.file("new.ini");
    EXPECT_TRUE(write(path, "DeviceInfo", "DeviceID", "12"));
    EXPECT_EQ(read_string(path, "DeviceInfo", "DeviceID"), "12");
    // The function returns an unsigned number; the cast makes the comparison signed, and the
    // default of -1 would then show as -1 if the key were not found.
    EXPECT_EQ(
        static_cast<int32_t>(GetPrivateProfileIntA("DeviceInfo", "DeviceID", -1, path.c_str())),
        12);
}

TEST(ProfileWrite, NewKeyGoesToTheFirstSectionOfItsName) {
    TempDir dir;
    // The new key D has two candidate places, after A=1 or after C=3. The reader looks in the
    // first [S], so only the former can be read back.
    const std::string path = dir.write("s.ini", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n[S]\r\nC=3\r\n");
    EXPECT_TRUE(write(path, "S", "D", "4"));
    // A key in the later section of that name would be invisible.
    EXPECT_EQ(read_string(path, "S", "D"), "4");
    EXPECT_EQ(read_string(path, "T", "B"), "2");
}

TEST(ProfileWrite, ExistingKeyKeepsItsStoredName) {
    TempDir dir;
    const std::string path = dir.write("s.ini", "[Sect]\r\nMaxCurrent=1\r\n");
    EXPECT_TRUE(write(path, "SECT", "maxcurrent", "2.5"));
    EXPECT_EQ(read_string(path, "Sect", "MaxCurrent"), "2.5");
    // Reading ignores case and would succeed with either spelling, so the stored name has to be
    // checked in the file's text.
    const std::string text = TempDir::read(path);
    EXPECT_NE(text.find("MaxCurrent="), std::string::npos) << text;
    EXPECT_EQ(text.find("maxcurrent"), std::string::npos) << text;
}

TEST(ProfileWrite, Deletes) {
    TempDir dir;
    const std::string original = "[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n";
    std::string path = dir.write("d.ini", original);
    EXPECT_TRUE(write(path, "S", "A", nullptr));
    EXPECT_EQ(read_string(path, "S", "A"), "<absent>");
    EXPECT_EQ(read_string(path, "S", "B"), "2");
    EXPECT_EQ(read_string(path, "T", "C"), "3");

    // Restores the file so that the section delete has both A and B to remove; the first half has
    // already deleted A.
    path = dir.write("d.ini", original);
    EXPECT_TRUE(write(path, "S", nullptr, nullptr));
    EXPECT_EQ(read_string(path, "S", "A"), "<absent>");
    EXPECT_EQ(read_string(path, "S", "B"), "<absent>");
    // The delete must stop at the next header, so the key of [T] is still there.
    EXPECT_EQ(read_string(path, "T", "C"), "3");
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
        // The stored line "  A = 1  " counts as equal to the value "1" because the blanks around
        // name and value are not part of them. A writer that compared raw lines would rewrite it
        // as "A=1" and fail here.
        const std::string path = dir.write("same.ini", original);
        const bool ok = write(path, c.section, c.key, c.value);
        EXPECT_EQ(TempDir::read(path), original) << c.what;
        EXPECT_TRUE(ok) << c.what; // nothing to do is no failure
    }
    // Deleting from a file that does not exist must not create it. Only the absence of the file is
    // checked, not the result of the call.
    write(dir.file("none.ini"), "S", "A", nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.ini")));
}

// The platform's conformance tests: error 2, the file untouched, none created.
TEST(ProfileWrite, NullSectionFails) {
    TempDir dir;
    const std::string original = "[S]\r\nA=1\r\n";
    const std::string path = dir.write("n.ini", original);
    // Clears the error first, so that the code checked below can only come from this write and not
    // from an earlier call.
    SetLastError(0);
    EXPECT_FALSE(write(path, nullptr, "A", "2"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(write(path, nullptr, nullptr, nullptr));
    EXPECT_EQ(TempDir::read(path), original);
    SetLastError(0);
    EXPECT_FALSE(write(dir.file("none.ini"), nullptr, "key", "string"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.ini")));
}

// The platform's conformance tests: a file built up, then keys and sections deleted, byte for
// byte; bytes before the first header (NULs among them) are kept.
TEST(ProfileWrite, PlatformConformanceSequence) {
    // The steps build on each other: the file is never reset, and the first step creates it. A
    // failure in one step therefore shows up in the steps after it too.
    TempDir dir;
    const std::string path = dir.file("built.ini");
    struct Step {
        const char* section;
        const char* key;
        const char* value;
        // Deleting key2 a second time succeeds and leaves the same bytes. A null key deletes the
        // section even when a value is given, as for App1 with "string1", and deleting the last
        // key of App3 leaves its header standing.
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
        EXPECT_TRUE(write(path, step.section, step.key, step.value)) << step.file;
        EXPECT_EQ(TempDir::read(path), step.file);
    }
    const std::string empty = dir.file("empty.ini");
    // An empty value is still a value: it writes "key=" and is not taken for a delete, which needs
    // a null pointer.
    EXPECT_TRUE(write(empty, "App", "key", ""));
    EXPECT_EQ(TempDir::read(empty), "[App]\r\nkey=\r\n");

#ifndef _WIN32
    // Windows keeps them too; Wine 8.0, where the Windows suite runs, does not.
    const std::string head("Data \0 before \0 first \0 section", 31);
    // The text is built with its length of 31 because a plain C string would end at the first NUL,
    // after "Data ". It has no line end, so the writer has to add one before the new header.
    const std::string nuls = dir.write("nuls.ini", head);
    EXPECT_TRUE(write(nuls, "section1", "key1", "string1"));
    EXPECT_EQ(TempDir::read(nuls), head + "\r\n[section1]\r\nkey1=string1\r\n");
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
    EXPECT_FALSE(write(dir.file("missing/x.ini"), "S", "A", "1"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    // The folder stays wholly empty: neither the missing folder nor a temporary file is left by
    // the failed write.
    EXPECT_TRUE(listing(dir.path()).empty());

    std::filesystem::create_directory(dir.path() / "sub");
    SetLastError(0);
    // The path names a folder, so the write is refused with another error than a missing folder
    // gives, and nothing may appear inside it.
    EXPECT_FALSE(write(dir.file("sub"), "S", "A", "1"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "sub"));
    EXPECT_TRUE(listing(dir.path() / "sub").empty());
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
    // Setting and deleting follow different rules. A set drops leading blanks of the names, so "
    // N  " becomes "[N  ]", and works in the first section of that name, after its last non-blank
    // line. A delete does not trim, so " S" finds nothing, and it searches later sections of the
    // same name for the key. A line end that has to be added follows the file: "[S]\nA=1" gains
    // "\n", while a bare "[S]" with none to copy gains "\r\n".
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
        const std::string path = dir.write("edit.ini", c.before);
        EXPECT_TRUE(write(path, c.section, c.key, c.value)) << c.what;
        // Compares whole files, so a changed blank line, comment or line end anywhere fails the
        // case. Writing "1 " over "A=1" must change the bytes although it reads back as "1".
        EXPECT_EQ(TempDir::read(path), c.after) << c.what;
        // A null key would make the reader list the section's key names instead of one value. The
        // cases that delete a section therefore look up "y", a key each of those sections holds
        // beforehand.
        EXPECT_EQ(read_string(path, c.section, c.key != nullptr ? c.key : "y"), c.reads) << c.what;
    }
}

TEST(ProfileWrite, NewFileUsesCrLf) {
    TempDir dir;
    const std::string path = dir.file("new.ini");
    // The first write has no line end to copy and picks CRLF; the later ones must go on with it,
    // for a new key as well as for a new section.
    EXPECT_TRUE(write(path, "S", "A", "1"));
    EXPECT_TRUE(write(path, "S", "B", "2"));
    EXPECT_TRUE(write(path, "T", "C", "3"));
    EXPECT_EQ(TempDir::read(path), "[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n");
}

TEST(ProfileWrite, LongLinesAroundTheEdit) {
    TempDir dir;
    // Far longer than the buffer in read_string, so the long lines are checked through the file's
    // bytes. They stand before, at and after the edited line, where a fixed-size line buffer would
    // cut or split them.
    const std::string big(10000, 'x');
    const std::string before = "[Pad]\nP=" + big + "\n[S]\nA=" + big + "\nB=2\n" + big + "\n";
    const std::string path = dir.write("long.ini", before);
    EXPECT_TRUE(write(path, "S", "A", "short"));
    EXPECT_EQ(TempDir::read(path), "[Pad]\nP=" + big + "\n[S]\nA=short\nB=2\n" + big + "\n");
    // The last line of [S] is 10000 x's without an '='. It still counts as a line of the section,
    // so C goes after it.
    EXPECT_TRUE(write(path, "S", "C", big.c_str()));
    EXPECT_EQ(TempDir::read(path),
              "[Pad]\nP=" + big + "\n[S]\nA=short\nB=2\n" + big + "\nC=" + big + "\n");
    // The same long value again changes nothing.
    EXPECT_TRUE(write(path, "S", "C", big.c_str()));
    EXPECT_EQ(read_string(path, "S", "B"), "2");
}

TEST(ProfileWrite, LineBreaksAreRefused) {
    // A break accepted in the value "1\r\nB=2" would add a key B, and one in the section "S\n[X]"
    // would add a header. The deletes are refused as well: a break in a name is a failure there,
    // not a name that is simply not found.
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
        const std::string path = dir.write("inj.ini", original);
        EXPECT_FALSE(write(path, c.section, c.key, c.value));
        EXPECT_EQ(TempDir::read(path), original);
        // The same write to a missing file must fail before the file is created, or an empty one
        // would stay behind.
        EXPECT_FALSE(write(dir.file("fresh.ini"), c.section, c.key, c.value));
        EXPECT_FALSE(std::filesystem::exists(dir.file("fresh.ini")));
    }
}

// A key whose line would read as another key ('=' in it) or as a section header ('[' first,
// ']' in the line) is refused like a line break; deleting such a key finds nothing to delete.
TEST(ProfileWrite, KeysThatWouldReadAsSomethingElseAreRefused) {
    // What counts is the line as it would be written. " [K" with "a]b" loses its blank and gives
    // "[K=a]b", which reads as a header. "[K" with "1" has no ']', "K]" does not begin with '[',
    // and in "K=a]=b" the first '=' already ends the key, so these are accepted.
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
        const std::string path = dir.write("key.ini", original);
        const bool written = write(path, "S", c.key, c.value);
        // Taken straight after the write, since the checks and file reads that follow may change
        // the last error. It is looked at only for refused keys.
        const DWORD error = GetLastError();
        EXPECT_EQ(written, !c.refused) << c.key;
        if (c.refused) {
            EXPECT_EQ(TempDir::read(path), original) << c.key;
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        } else {
            EXPECT_EQ(read_string(path, "S", c.key), c.value) << c.key;
        }
    }
    const std::string path = dir.write("key.ini", original);
    // A set of the same key is refused above, but the delete succeeds as a no-op. It must not
    // match the line A=1 by the part of the name before the '='.
    EXPECT_TRUE(write(path, "S", "A=B", nullptr));
    EXPECT_EQ(TempDir::read(path), original);
}

#ifndef _WIN32
TEST(ProfileWrite, NoStrayFilesAndPermissionsKept) {
    TempDir dir;
    const std::string path = dir.write("perm.ini", "[S]\nA=1\n");
    // Group read without access for others differs from the 0644 that a new file gets under the
    // common umask 022, so a writer that replaced the file without copying its mode would be
    // noticed.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // Each value differs from the one stored before it (1, then 0, 1, 2, 3, 4), so none of these
    // writes is skipped as unchanged. With the new section and the delete below, all three kinds
    // of edit are covered.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(write(path, "S", "A", std::to_string(i).c_str()));
    EXPECT_TRUE(write(path, "T", "B", "x"));
    EXPECT_TRUE(write(path, "S", "A", nullptr));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Seven writes have run by now; a temporary file left by one of them would show up here.
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"perm.ini"});
}

TEST(ProfileWrite, LinkIsFollowed) {
    TempDir dir;
    const std::string target = dir.write("target.ini", "[S]\nA=1\n");
    std::filesystem::create_symlink(target, dir.path() / "link.ini");
    EXPECT_TRUE(write(dir.file("link.ini"), "S", "A", "2"));
    // A writer that put a new file in place of the given path would leave a plain file here and
    // the target unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.ini"));
    EXPECT_EQ(TempDir::read(target), "[S]\nA=2\n");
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

// Folds ASCII letters only, which is enough for the names used here. It lets the test match names
// as the reader does, so that "Key" and "KEY" count as one.
std::string fold(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Produces files and names from one random sequence with a fixed seed, so a failing round can be
// run again. Each draw moves the sequence on: an added or removed call changes everything
// generated after it.
class RandomFiles {
public:
    explicit RandomFiles(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1; n must not be zero. The callers that index a table pass its length as a
    // literal, so a table that grows or shrinks needs its number changed too.
    unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }

    std::string name() {
        // Several names differ only in case, so files often hold repeated keys and sections, the
        // situation in which a writer could edit the wrong one.
        static const char* const names[] = {"A", "b", "Key", "KEY", "Dev", "x y", "S", "s"};
        return names[below(8)];
    }

    std::string value() {
        // None of these has outer blanks or enclosing quotes, which the reader would strip. That
        // is why the test can expect exactly the value it wrote.
        static const char* const values[] = {"1",
                                             "two words",
                                             "a=b",
                                             "; not a comment",
                                             "#",
                                             "0x1F",
                                             "long value with several words"};
        return values[below(7)];
    }

    std::string blanks() {
        static const char* const runs[] = {"", "", "", " ", "\t", " \t ", "\x0B"};
        return runs[below(7)];
    }

    std::string end() {
        // CRLF is listed twice and so comes up in half of the draws. The end is drawn per line,
        // which gives files with mixed line ends.
        static const char* const ends[] = {"\n", "\r\n", "\r\n", "\r"};
        return ends[below(4)];
    }

    // A file and the names it uses.
    std::string file(std::vector<Probe>& probes) {
        // One file in eight starts with the UTF-8 byte order mark, which must stay in front of
        // anything added at the top.
        std::string text = below(8) == 0 ? "\xEF\xBB\xBF" : "";
        std::string section;
        // From 0 to 13 lines, so an empty file or one with only the mark also occurs.
        const unsigned lines = below(14);
        for (unsigned i = 0; i < lines; ++i) {
            std::string line;
            // Of eight draws, one gives a header, one a comment or blank line, one a name without
            // '=', and the other five a key with a value.
            switch (below(8)) {
            case 0:
                section = name();
                line = blanks() + "[" + blanks() + section + blanks() + "]" +
                       (below(3) == 0 ? " text" : "");
                break;
            case 1:
                line = below(2) ? "; comment" : blanks();
                break;
            case 2: {
                const std::string key = name();
                line = key;
                // Recorded although the line holds no value: whatever the reader makes of such a
                // line, it must be the same after the write.
                probes.push_back({section, key});
                break;
            }
            default: {
                const std::string key = name();
                line = blanks() + key + blanks() + "=" + blanks() + value() + blanks();
                // One value in ten is followed by a NUL and more text. The length of 5 is needed
                // because the literal begins with the NUL and would otherwise be empty.
                if (below(10) == 0)
                    line += std::string("\0junk", 5);
                probes.push_back({section, key});
            }
            }
            text += line;
            // The last line goes without an end in one file of four, so the writer must sometimes
            // add one before it appends.
            if (i + 1 < lines || below(4) != 0)
                text += end();
        }
        return text;
    }

private:
    std::mt19937 random_;
};

// Takes a snapshot of what the reader gives for the probes, under the folded name "section|key".
// Probes that differ only in case share one entry, and '|' occurs in none of the names, so the
// entry can be split again later.
std::map<std::string, std::string> reads(const std::string& path,
                                         const std::vector<Probe>& probes) {
    std::map<std::string, std::string> seen;
    for (const Probe& p : probes)
        seen[fold(p.section) + "|" + fold(p.key)] =
            read_string(path, p.section.c_str(), p.key.c_str());
    return seen;
}

// The changed bytes, once the common start and end are taken off: old and new middle parts.
std::pair<std::string, std::string> difference(const std::string& a, const std::string& b) {
    // For "[S]\nA=1\n" and "[S]\nA=22\n" the common start is "[S]\nA=" and the common end "\n",
    // which leaves "1" and "22".
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    size_t tail = 0;
    // The end may not reach back into the start already counted. For "xx" and "xxx" the start
    // takes both x's of the first text, so the tail stays 0; without the limit the lengths below
    // would wrap around.
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    return {a.substr(head, a.size() - head - tail), b.substr(head, b.size() - head - tail)};
}

// Counts characters and not lines, so a CRLF counts as two.
size_t line_breaks(const std::string& s) {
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
        const std::string before = random.file(probes);
        const std::string path = dir.write("random.ini", before);
        // In one round of five the write goes to the keys before the first header.
        const std::string section = random.below(5) == 0 ? "" : random.name();
        const std::string key = random.name();
        const std::string value = random.value();
        const unsigned op = random.below(6); // 0: delete key, 1: delete section, else set
        // The written key is probed even if the file never mentions it. "New" and "K" are not
        // among the generated names, so that probe must stay absent throughout.
        probes.push_back({section, key});
        probes.push_back({"New", "K"});
        // Must be read before the write, as the same path is edited in place of the old text.
        const auto old_reads = reads(path, probes);

        // Values of op from 2 to 5 are sets, so about two rounds in three write a value and the
        // rest are split between the two deletes.
        ASSERT_TRUE(write(path, section.c_str(), op == 1 ? nullptr : key.c_str(),
                          op <= 1 ? nullptr : value.c_str()));
        const std::string after = TempDir::read(path);
        const auto new_reads = reads(path, probes);
        const std::string named = fold(section) + "|" + fold(key);
        const std::string what = "round " + std::to_string(round);
        for (const auto& [probe, text] : old_reads) {
            const std::string probe_section = probe.substr(0, probe.find('|'));
            // Deleting a section excuses all its keys from the comparison, the other operations
            // only the named one. What a deleted section reads as is not checked, because a second
            // section of the same name may come into view once the first is gone.
            const bool touched = op == 1   ? probe_section == fold(section)
                                 : op == 0 ? probe_section == fold(section) && probe == named
                                           : probe == named;
            if (!touched) {
                // Both maps were filled from the same probes, so the lookup finds an entry for
                // each.
                EXPECT_EQ(new_reads.at(probe), text) << what << " probe " << probe;
            }
        }
        if (op >= 2) {
            EXPECT_EQ(new_reads.at(named), value) << what;
        }
        if (op != 1) {
            // A section delete may remove many lines and is left out. For the others the change
            // must lie in one small stretch: 2 break characters are one CRLF line taken away, and
            // 6 are three CRLFs, namely the end missing from the last line, a new header and a new
            // key line.
            const auto [removed, added] = difference(before, after);
            EXPECT_LE(line_breaks(removed), 2u) << what;
            EXPECT_LE(line_breaks(added), 6u) << what;
        }
    }
}

} // namespace
