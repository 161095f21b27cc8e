// What only the Windows writer does: it keeps the file's attributes and access list, hands the
// files that it cannot replace to the platform's writer, waits a bounded time for a file that
// another program holds open and for another writer's lock, and takes over the lock of a
// writer that died.
#if defined(_WIN32)

#include <gtest/gtest.h>

#include <aclapi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/ini/profile_edit.h"
#include "platform/ini/profile_journal.h"
#include "platform/win32/handle_io.h"
#include "platform/win32/profile_lock.h"
#include "platform/win32/temporary_file.h"
#include "tests/child_process.h"
#include "tests/temp_dir.h"
#include "tests/wine_unix.h"

namespace {

std::string ReadString(const std::string& path, const char* section, const char* key) {
    char buffer[256];
    GetPrivateProfileStringA(section, key, "<absent>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

// The file's access list in a comparable form: its bytes and whether it is protected; empty
// where the file system keeps none.
std::string AccessListOf(const std::string& path) {
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &acl, nullptr, &descriptor) != ERROR_SUCCESS)
        return "";
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    std::string bytes = (control & SE_DACL_PROTECTED) != 0 ? "protected:" : "inherited:";
    if (acl != nullptr)
        bytes.append(reinterpret_cast<const char*>(acl), acl->AclSize);
    LocalFree(descriptor);
    return bytes;
}

// A protected list that grants everyone reading and the file's owner everything.
bool GiveOwnAccessList(const std::string& path) {
    unsigned char everyone[SECURITY_MAX_SID_SIZE];
    unsigned char owner[SECURITY_MAX_SID_SIZE];
    DWORD everyoneSize = sizeof everyone;
    DWORD ownerSize = sizeof owner;
    alignas(8) unsigned char acl[256];
    const PACL list = reinterpret_cast<PACL>(acl);
    return CreateWellKnownSid(WinWorldSid, nullptr, everyone, &everyoneSize) &&
           CreateWellKnownSid(WinCreatorOwnerRightsSid, nullptr, owner, &ownerSize) &&
           InitializeAcl(list, sizeof acl, ACL_REVISION) &&
           AddAccessAllowedAce(list, ACL_REVISION, FILE_GENERIC_READ, everyone) &&
           AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, owner) &&
           SetNamedSecurityInfoA(const_cast<char*>(path.c_str()), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                 nullptr, nullptr, list, nullptr) == ERROR_SUCCESS;
}

TEST(WindowsProfileWrite, AttributesAndAccessListKeptNoStrayFiles) {
    TempDir dir;
    const std::string path = dir.Write("kept.ini", "[S]\r\nA=1\r\n");
    const std::string inherited = AccessListOf(path);
    ASSERT_TRUE(GiveOwnAccessList(path));
    const std::string list = AccessListOf(path);
    constexpr DWORD kAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), kAttributes));
    const DWORD attributes = GetFileAttributesA(path.c_str());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(WriteProfileValue("S", "A", std::to_string(i).c_str(), path.c_str()));
    EXPECT_TRUE(WriteProfileValue("T", "B", "x", path.c_str()));
    EXPECT_TRUE(WriteProfileValue("S", "A", nullptr, path.c_str()));
    EXPECT_EQ(ReadString(path, "T", "B"), "x");
    EXPECT_EQ(GetFileAttributesA(path.c_str()), attributes);
    // Where the file system keeps no access list of the file's own (Wine derives one from the
    // permission bits), there is no other list to keep.
    if (list != inherited) {
        EXPECT_EQ(AccessListOf(path), list);
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.ini"});
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A leftover under the temporary name that the writer cannot remove (here a folder, as
// another user's file would be) makes it write the file in place instead of failing.
TEST(WindowsProfileWrite, TemporaryNameHeldByAnotherIsAvoided) {
    TempDir dir;
    const std::string path = dir.Write("held.ini", "[S]\r\nA=1\r\n");
    std::filesystem::create_directories(dir.Path() / ".held.ini.~tmp" / "inside");
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", path.c_str()));
    EXPECT_EQ(ReadString(path, "S", "A"), "2");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{".held.ini.~tmp", "held.ini"}));
}

// A UTF-16 file (the platform's writer converts its text) is edited by the platform in a copy
// that replaces it; a file with a second link (a replacement would cut it) is written in place,
// losslessly; a UTF-16 file with two links goes both ways. Links, attributes and the encoding
// stay, and nothing is left beside the file.
TEST(WindowsProfileWrite, LinkedAndUtf16FilesKeepTheirLinksAndEncoding) {
    TempDir dir;
    const std::string utf16 = std::string("\xFF\xFE[\0S\0]\0\r\0\n\0A\0=\0"
                                          "1\0\r\0\n\0",
                                          22);
    const std::string wide = dir.Write("wide.ini", utf16);
    ASSERT_TRUE(SetFileAttributesA(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
    const DWORD attributes = GetFileAttributesA(wide.c_str());
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", wide.c_str()));
    EXPECT_EQ(ReadString(wide, "S", "A"), "2");
    EXPECT_EQ(TempDir::Read(wide).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(GetFileAttributesA(wide.c_str()), attributes);
    SetFileAttributesA(wide.c_str(), FILE_ATTRIBUTE_NORMAL);

    const std::string text = "; kept\r\n[S]\r\nA = 1\r\n\r\n[T]\r\nB=x\r\n";
    const std::string file = dir.Write("linked.ini", text);
    const std::string link = dir.File("link.ini");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), file.c_str(), nullptr));
    EXPECT_TRUE(WriteProfileValue("S", "A", "22", link.c_str()));
    EXPECT_TRUE(WriteProfileValue("T", "C", "y", file.c_str()));
    const std::string now = "; kept\r\n[S]\r\nA=22\r\n\r\n[T]\r\nB=x\r\nC=y\r\n";
    EXPECT_EQ(TempDir::Read(file), now);
    EXPECT_EQ(TempDir::Read(link), now);
    EXPECT_TRUE(WriteProfileValue("S", "A", "1", file.c_str()));
    EXPECT_EQ(TempDir::Read(link), "; kept\r\n[S]\r\nA=1\r\n\r\n[T]\r\nB=x\r\nC=y\r\n");

    const std::string wideLink = dir.File("wide-link.ini");
    ASSERT_TRUE(CreateHardLinkA(wideLink.c_str(), wide.c_str(), nullptr));
    EXPECT_TRUE(WriteProfileValue("S", "A", "3", wideLink.c_str()));
    EXPECT_EQ(ReadString(wide, "S", "A"), "3");
    EXPECT_EQ(TempDir::Read(wide).substr(0, 2), "\xFF\xFE");
    for (const std::string& path : {file, wide}) {
        const HANDLE h = CreateFileA(path.c_str(), 0, 7, nullptr, OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        EXPECT_TRUE(GetFileInformationByHandle(h, &info));
        CloseHandle(h);
        EXPECT_EQ(info.nNumberOfLinks, 2u) << path;
    }
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{"link.ini", "linked.ini", "wide-link.ini", "wide.ini"}));
}

// Another program holds the file open without sharing its deletion, as the platform's reader
// does: the write waits for it to close, or fails with error 32 after its retries.
TEST(WindowsProfileWrite, FileHeldOpenIsWaitedForThenReported) {
    TempDir dir;
    const std::string path = dir.Write("held.ini", "[S]\r\nA=1\r\n");
    auto open = [&] {
        return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE held = open();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread closer([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CloseHandle(held);
    });
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", path.c_str()));
    closer.join();
    EXPECT_EQ(ReadString(path, "S", "A"), "2");

    held = open();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    const BOOL written = WriteProfileValue("S", "A", "3", path.c_str());
    const DWORD error = GetLastError();
    const auto waited = std::chrono::steady_clock::now() - start;
    CloseHandle(held);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_GE(waited, std::chrono::milliseconds(1000)) << "gave up at once";
    EXPECT_EQ(TempDir::Read(path), "[S]\r\nA=2\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"held.ini"});
}

// The file's lock: it is waited for, a wait runs out with error 32, it is the file's whatever
// the spelling of its path, a reader does not hold it, and a killed holder's goes with it.
TEST(WindowsProfileWrite, LockIsTheFileWhateverItsSpelling) {
    TempDir dir;
    const std::string path = dir.Write("LongLockedName.ini", "[S]\r\nA=1\r\n");
    char shortPath[MAX_PATH];
    ASSERT_GT(GetShortPathNameA(path.c_str(), shortPath, MAX_PATH), 0u);
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    const std::string spellings[] = {"\\\\?\\" + path, "\\\\.\\" + path, lower, shortPath};

    // A reader beside the file takes no lock.
    const HANDLE reader =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    win32::ProfileLock lock;
    ASSERT_EQ(lock.Acquire(path.c_str(), 1000), win32::ProfileLock::kLocked);
    CloseHandle(reader);
    for (const std::string& spelling : spellings) {
        win32::ProfileLock other;
        EXPECT_EQ(other.Acquire(spelling.c_str(), 50), win32::ProfileLock::kFailed) << spelling;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << spelling;
    }
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock.Close();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", spellings[3].c_str()));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
        << "the writer did not wait for the lock";
    releaser.join();
    EXPECT_EQ(ReadString(path, "S", "A"), "2");
    // The short name still names the file, which kept its long name.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LongLockedName.ini"});
}

// A folder and a file whose names the code page cannot spell, reached through their short
// names: the system's long name of the path is no use to the writer, the short one still is,
// and the file keeps its name.
TEST(WindowsProfileWrite, NamesOutsideTheCodePageAreWrittenThroughShortNames) {
    TempDir dir;
    const std::wstring folder = dir.Path().wstring() + L"\\\x6e2c\x8a66";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    for (const std::wstring name : {L"short.ini", L"\x6e2c.ini"}) {
        const std::wstring file = folder + L"\\" + name;
        std::ofstream(std::filesystem::path(file), std::ios::binary) << "[S]\r\nA=1\r\n";
        wchar_t shortWide[MAX_PATH];
        ASSERT_GT(GetShortPathNameW(file.c_str(), shortWide, MAX_PATH), 0u);
        char shortPath[MAX_PATH];
        ASSERT_GT(
            WideCharToMultiByte(CP_ACP, 0, shortWide, -1, shortPath, MAX_PATH, nullptr, nullptr),
            0);
        ASSERT_EQ(std::string(shortPath).find('?'), std::string::npos) << shortPath;
        EXPECT_TRUE(WriteProfileValue("S", "A", "2", shortPath));
        std::ifstream in(std::filesystem::path(file), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[S]\r\nA=2\r\n");
    }
    size_t names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++names;
        EXPECT_TRUE(entry.path().filename() == L"short.ini" ||
                    entry.path().filename() == L"\x6e2c.ini");
    }
    EXPECT_EQ(names, 2u);
}

// Takes the lock of the file named by the argument, says so by a file beside it, and holds
// it until killed.
ORVANE_CHILD(LockHolder) {
    win32::ProfileLock lock;
    if (lock.Acquire(argument.c_str(), 5000) != win32::ProfileLock::kLocked)
        return 1;
    std::ofstream(argument + ".held").put('\n');
    for (;;)
        Sleep(1000);
}

TEST(WindowsProfileWrite, LockOfAKilledHolderGoesWithIt) {
    TempDir dir;
    const std::string path = dir.Write("locked.ini", "[S]\r\nA=1\r\n");
    ChildProcess holder("LockHolder", path);
    ASSERT_TRUE(holder.Started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(path + ".held"))
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the holder never took the lock";
    win32::ProfileLock other;
    EXPECT_EQ(other.Acquire(path.c_str(), 50), win32::ProfileLock::kFailed);
    holder.Kill();
    ASSERT_EQ(holder.Wait(), ChildProcess::kKilled);
    EXPECT_TRUE(WriteProfileValue("S", "A", "3", path.c_str()));
    EXPECT_EQ(ReadString(path, "S", "A"), "3");
}

// Names that anyone may take first stop no write: an event named as a lock of earlier
// versions was (a prefix and a hash of the upper-cased path), and the temporary file's name
// held open by another program (the write then goes in place, after letting that one go
// first for a bounded time).
TEST(WindowsProfileWrite, NamesOthersHoldDoNotStopWrites) {
    TempDir dir;
    const std::string path = dir.Write("squat.ini", "[S]\r\nA=1\r\n");
    char full[MAX_PATH];
    ASSERT_TRUE(win32::FullPath(path.c_str(), full));
    uint64_t hash = 14695981039346656037ull;
    for (const char* p = full; *p != '\0'; ++p)
        hash = (hash ^ static_cast<unsigned char>(toupper(static_cast<unsigned char>(*p)))) *
               1099511628211ull;
    char name[64];
    snprintf(name, sizeof name, "Global\\orvane-profile-%016llx",
             static_cast<unsigned long long>(hash));
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", path.c_str()));

    const std::string temp = dir.File(".squat.ini.~tmp");
    const HANDLE squatter = CreateFileA(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteProfileValue("S", "A", "3", path.c_str()));
    EXPECT_TRUE(WriteProfileValue("S", "B", "4", path.c_str()));
    CloseHandle(squatter);
    CloseHandle(event);
    EXPECT_EQ(TempDir::Read(path), "[S]\r\nA=3\r\nB=4\r\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{".squat.ini.~tmp", "squat.ini"}));
}

// A journal that a killed writer left beside a file with two links: a whole one is rolled
// forward by the next write, whatever that write does, and one cut short is dropped with the
// file left as it was; either way it goes.
TEST(WindowsProfileWrite, JournalLeftByAKilledWriterIsRolledForwardOrDropped) {
    const std::string old = "[S]\r\nA=1\r\nB=2\r\n";
    for (const bool whole : {true, false}) {
        TempDir dir;
        const std::string path = dir.Write("journaled.ini", old);
        ASSERT_TRUE(CreateHardLinkA(dir.File("link.ini").c_str(), path.c_str(), nullptr));
        {
            // What a writer of A=100 makes before it touches the file.
            win32::ProfileLock lock;
            ASSERT_EQ(lock.Acquire(path.c_str(), 1000), win32::ProfileLock::kLocked);
            const profile::FileIdentity identity = win32::IdentityOf(lock.Info());
            char journalPath[MAX_PATH];
            ASSERT_TRUE(
                win32::JournalPath(lock.Path(), identity.volume, identity.index, journalPath));
            const HANDLE journal = CreateFileA(journalPath, GENERIC_READ | GENERIC_WRITE, 0,
                                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(journal, INVALID_HANDLE_VALUE);
            win32::HandleSource source(lock.File());
            profile::Splice splices[profile::kMaxSplices];
            const int count = profile::PlanEdit(&source, old.size(), "S", "A", "100", splices);
            ASSERT_GT(count, 0);
            win32::HandleFile file(lock.File());
            win32::HandleFile out(journal);
            profile::JournalHeader header;
            ASSERT_TRUE(profile::WriteJournal(splices, count, file, identity, out, &header));
            if (!whole) {
                ASSERT_TRUE(out.Resize(profile::kJournalHeaderSize + header.length - 1));
            }
            CloseHandle(journal);
        }
        EXPECT_EQ(dir.Names().size(), 3u);
        // A new section goes at the end of the file as the journal leaves it.
        EXPECT_TRUE(WriteProfileValue("T", "C", "3", dir.File("link.ini").c_str()));
        EXPECT_EQ(TempDir::Read(path), whole ? "[S]\r\nA=100\r\nB=2\r\n[T]\r\nC=3\r\n"
                                             : "[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"journaled.ini", "link.ini"}));
    }
}

// Adds the keys NAME0.. to [Data] through the path. The argument is the name, a space and
// the path; the exit code counts the writes that failed.
ORVANE_CHILD(SpellingWriter) {
    const size_t space = argument.find(' ');
    const std::string name = argument.substr(0, space);
    const std::string path = argument.substr(space + 1);
    int failed = 0;
    for (int i = 0; i < 60; ++i)
        failed += !WriteProfileValue("Data", (name + std::to_string(i)).c_str(), "v", path.c_str());
    return failed;
}

// Writers in other processes spell one file in different ways, and then reach it through its
// two links (which it is written in place for): every write arrives.
TEST(ThreadedWindowsProfileWrites, SpellingsAndLinksOfOneFileLoseNoWrite) {
    TempDir dir;
    const std::string path = dir.Write("spelled.ini", "[Data]\r\n");
    const std::string link = dir.File("second-link.ini");
    std::vector<std::pair<std::string, std::string>> rounds[] = {
        {{"P", path}, {"Q", "\\\\?\\" + path}, {"R", "\\\\.\\" + path}},
        {{"L", path}, {"M", link}, {"N", "\\\\?\\" + link}},
    };
    // Under Wine the drive Z: is the Unix root, a second drive for the same folder, as a
    // mapped drive is beside its UNC path.
    const std::string unix = WineUnixPath(path);
    if (!unix.empty()) {
        std::string onZ = "Z:" + unix;
        std::replace(onZ.begin(), onZ.end(), '/', '\\');
        rounds[0].emplace_back("Z", onZ);
    }
    for (const auto& writers : rounds) {
        if (writers[0].first == "L") {
            ASSERT_TRUE(CreateHardLinkA(link.c_str(), path.c_str(), nullptr));
        }
        std::vector<std::unique_ptr<ChildProcess>> children;
        for (const auto& writer : writers) {
            children.push_back(std::make_unique<ChildProcess>("SpellingWriter",
                                                              writer.first + " " + writer.second));
            ASSERT_TRUE(children.back()->Started());
        }
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->Wait(), 0) << writers[i].second << ": writes failed";
        for (const auto& writer : writers)
            for (int i = 0; i < 60; ++i)
                EXPECT_EQ(ReadString(path, "Data", (writer.first + std::to_string(i)).c_str()), "v")
                    << writer.first << i << " lost";
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"second-link.ini", "spelled.ini"}));
}

} // namespace

#endif
