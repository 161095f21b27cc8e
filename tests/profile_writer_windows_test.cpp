// What only the Windows writer does: it keeps the file's attributes and access list, hands the
// files that it cannot replace to the platform's writer, waits a bounded time for a file that
// another program holds open and for another writer's lock, and takes over the lock of a
// writer that died.
#if defined(_WIN32)

#include <gtest/gtest.h>

#include <aclapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/profile_lock.h"
#include "tests/temp_dir.h"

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
    const std::string path = dir.write("kept.ini", "[S]\r\nA=1\r\n");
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
    EXPECT_EQ(dir.names(), std::vector<std::string>{"kept.ini"});
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A leftover under the temporary name that the writer cannot remove (here a folder, as
// another user's file would be) makes it use a name of its own instead of failing.
TEST(WindowsProfileWrite, TemporaryNameHeldByAnotherIsAvoided) {
    TempDir dir;
    const std::string path = dir.write("held.ini", "[S]\r\nA=1\r\n");
    std::filesystem::create_directories(dir.path() / ".held.ini.~tmp" / "inside");
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", path.c_str()));
    EXPECT_EQ(ReadString(path, "S", "A"), "2");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{".held.ini.~tmp", "held.ini"}));
}

// A UTF-16 file (the platform converts its text) and a file with a second link (a replacement
// would cut it) are the platform writer's.
TEST(WindowsProfileWrite, FilesTheEditCannotReplaceGoToThePlatform) {
    TempDir dir;
    const std::string wide = dir.write("wide.ini", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0A\0=\0"
                                                               "1\0\r\0\n\0",
                                                               22));
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", wide.c_str()));
    EXPECT_EQ(ReadString(wide, "S", "A"), "2");
    EXPECT_EQ(TempDir::read(wide).substr(0, 2), "\xFF\xFE");

    const std::string file = dir.write("linked.ini", "[S]\r\nA=1\r\n");
    const std::string link = dir.file("link.ini");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), file.c_str(), nullptr));
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", link.c_str()));
    EXPECT_EQ(ReadString(file, "S", "A"), "2");
    EXPECT_EQ(ReadString(link, "S", "A"), "2");
}

// Another program holds the file open without sharing its deletion, as the platform's reader
// does: the write waits for it to close, or fails with error 32 after its retries.
TEST(WindowsProfileWrite, FileHeldOpenIsWaitedForThenReported) {
    TempDir dir;
    const std::string path = dir.write("held.ini", "[S]\r\nA=1\r\n");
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
    EXPECT_EQ(TempDir::read(path), "[S]\r\nA=2\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"held.ini"});
}

// The writer waits for the file's lock; a wait runs out with error 32; the lock of a thread or
// process that ended without releasing it is taken over.
TEST(WindowsProfileWrite, LockIsWaitedForBoundedAndTakenFromTheDead) {
    TempDir dir;
    const std::string path = dir.write("locked.ini", "[S]\r\nA=1\r\n");
    char fullPath[MAX_PATH];
    ASSERT_TRUE(win32::LockPath(path.c_str(), fullPath));
    const uint64_t hash = win32::PathHash(fullPath);

    std::atomic<bool> held{false};
    std::thread holder([&] {
        win32::ProfileLock lock;
        ASSERT_TRUE(lock.Acquire(hash, 1000));
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    while (!held)
        std::this_thread::yield();
    win32::ProfileLock other;
    EXPECT_FALSE(other.Acquire(hash, 50));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WriteProfileValue("S", "A", "2", path.c_str()));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
        << "the writer did not wait for the lock";
    holder.join();

    // A thread that ends holding the lock leaves it abandoned: the next writer takes it.
    std::thread dying([&] {
        auto* lock = new win32::ProfileLock; // never released
        EXPECT_TRUE(lock->Acquire(hash, 1000));
    });
    dying.join();
    EXPECT_TRUE(WriteProfileValue("S", "A", "3", path.c_str()));
    EXPECT_EQ(ReadString(path, "S", "A"), "3");
}

} // namespace

#endif
