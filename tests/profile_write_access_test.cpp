// The Linux profile writer in a shared, multi-user folder: a write keeps who may read and
// write the file (owner, group, mode, ACL, extended attributes, hard links), works where only
// the file is writable, cannot be blocked or steered by other users (temporary names, links,
// locks), and refuses a file without write permission even for the superuser.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <filesystem>
#include <stdio.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/linux/file_lock.h"
#include "platform/linux/journal_file.h"
#include "platform/linux/writer_lock.h"
#include "tests/other_user.h"
#include "tests/temp_dir.h"

namespace {

bool Write(const std::string& path, const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, path.c_str()) != FALSE;
}

std::string Read(const std::string& path, const char* section, const char* key) {
    char buffer[256];
    GetPrivateProfileStringA(section, key, "<absent>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

#define NEEDS_SUPERUSER()                                                                          \
    if (geteuid() != 0) {                                                                          \
        GTEST_SKIP() << "acting as other users needs the superuser";                               \
    }

// A folder where the lab group may create files, as a shared data folder is set up.
void ShareWithLab(const TempDir& dir) {
    ASSERT_EQ(chown(dir.Path().c_str(), 0, kLab), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 02775), 0);
}

std::string GetAttribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = lgetxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "<none>" : std::string(value, static_cast<size_t>(n));
}

// An access ACL as the kernel stores it: owner rw, the named user rw, group r, mask rw,
// others r.
std::string AclGrantingReadWrite(uid_t user) {
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const uint32_t kNone = ~0u;
    const Entry entries[] = {
        {0x01, 6, kNone}, {0x02, 6, user}, {0x04, 4, kNone}, {0x10, 6, kNone}, {0x20, 4, kNone}};
    std::string acl(4, '\0');
    acl[0] = 2; // version, little-endian
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return acl;
}

// Sets the ACL and a user attribute on path; false where the file system takes neither.
bool GiveAttributes(const std::string& path, uid_t user) {
    const std::string acl = AclGrantingReadWrite(user);
    return setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0 &&
           setxattr(path.c_str(), "user.calibrated", "2026-12-01", 10, 0) == 0;
}

TEST(ProfileWriteAccess, OwnerGroupAndModeStayForTheNextMember) {
    NEEDS_SUPERUSER();
    TempDir dir;
    ShareWithLab(dir);
    const std::string path = dir.Write("NRX7070 QX1.ini", "[S]\nA=0\n");
    ASSERT_EQ(chown(path.c_str(), 0, kLab), 0);
    ASSERT_EQ(chmod(path.c_str(), 0664), 0);
    const ino_t inode = StatOf(path).st_ino;

    for (uid_t user : {kAlice, kBob, kAlice})
        EXPECT_TRUE(AsUser(user, user, {kLab}, [&]() -> const char* {
            return Write(path, "S", "A", std::to_string(user).c_str()) ? nullptr : "write failed";
        })) << user;
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, kLab);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_ino, inode); // members cannot give a new file root's ownership
    EXPECT_EQ(Read(path, "S", "A"), std::to_string(kAlice));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"NRX7070 QX1.ini"});

    // The superuser's write keeps a member's ownership, and so does the owner's own.
    ASSERT_EQ(chown(path.c_str(), kBob, kLab), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(Write(path, "S", "A", "root"));
    EXPECT_TRUE(AsUser(kBob, kBob, {kLab}, [&]() -> const char* {
        return Write(path, "S", "B", "bob") ? nullptr : "write failed";
    }));
    const struct stat last = StatOf(path);
    EXPECT_EQ(last.st_uid, kBob);
    EXPECT_EQ(last.st_gid, kLab);
    EXPECT_EQ(last.st_mode & 07777, 0640u);
    EXPECT_EQ(TempDir::Read(path), "[S]\nA=root\nB=bob\n");
}

TEST(ProfileWriteAccess, AclAndExtendedAttributesStay) {
    NEEDS_SUPERUSER();
    TempDir dir;
    ShareWithLab(dir);
    const std::string path = dir.Write("acl.ini", "[S]\nA=0\n");
    ASSERT_EQ(chown(path.c_str(), kAlice, kAlice), 0);
    if (!GiveAttributes(path, kBob))
        GTEST_SKIP() << "the file system keeps no ACLs or user attributes";
    const std::string acl = GetAttribute(path, "system.posix_acl_access");
    const mode_t mode = StatOf(path).st_mode & 07777;

    // The superuser, the owner, and the user whom only the ACL lets write.
    EXPECT_TRUE(Write(path, "S", "A", "1"));
    for (uid_t user : {kAlice, kBob})
        EXPECT_TRUE(AsUser(user, user, {}, [&]() -> const char* {
            return Write(path, "S", "A", std::to_string(user).c_str()) ? nullptr : "write failed";
        })) << user;
    EXPECT_EQ(Read(path, "S", "A"), std::to_string(kBob));
    EXPECT_EQ(GetAttribute(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(GetAttribute(path, "user.calibrated"), "2026-12-01");
    EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
    EXPECT_EQ(StatOf(path).st_uid, kAlice);
}

TEST(ProfileWriteAccess, NoAclComesFromTheFolder) {
    NEEDS_SUPERUSER();
    TempDir dir;
    const std::string path = dir.Write("plain.ini", "[S]\nA=0\n");
    const std::string acl = AclGrantingReadWrite(kBob);
    if (setxattr(dir.Path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the file system keeps no ACLs";
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_TRUE(Write(path, "S", "A", "1"));
    EXPECT_EQ(GetAttribute(path, "system.posix_acl_access"), "<none>");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);
    // A new file takes the folder's default, as any new file does.
    EXPECT_TRUE(Write(dir.File("new.ini"), "S", "A", "1"));
    EXPECT_EQ(GetAttribute(dir.File("new.ini"), "system.posix_acl_access"), acl);
}

TEST(ProfileWriteAccess, HardLinksSeeTheWrite) {
    if (TempDir::Read("/proc/sys/fs/protected_hardlinks") != "1\n")
        GTEST_SKIP() << "where the kernel lets anyone link any file, links are not kept";
    TempDir dir;
    const std::string path = dir.Write("a.ini", "[S]\nA=0\nB=1\n");
    ASSERT_EQ(link(path.c_str(), dir.File("b.ini").c_str()), 0);
    EXPECT_TRUE(Write(path, "S", "A", "longer value"));
    EXPECT_TRUE(Write(dir.File("b.ini"), "S", "B", nullptr));
    EXPECT_EQ(TempDir::Read(dir.File("b.ini")), "[S]\nA=longer value\n");
    EXPECT_EQ(TempDir::Read(path), "[S]\nA=longer value\n");
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.ini", "b.ini"}));
}

// A write in place that the disk cannot hold is refused before any byte of the file changes.
TEST(ProfileWriteAccess, FullDiskLeavesAFileWrittenInPlaceAsItWas) {
    NEEDS_SUPERUSER();
    TempDir dir;
    const std::string mount = dir.File("small");
    std::filesystem::create_directory(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Two links, so that the file is written in place.
    const std::string path = mount + "/linked.ini";
    const std::string original = "[S]\nA=1\n" + std::string(4000, ';') + "\nB=2\n";
    dir.Write("small/linked.ini", original);
    ASSERT_EQ(link(path.c_str(), (mount + "/other.ini").c_str()), 0);
    dir.Write("small/filler", std::string(56 * 1024, 'f'));
    const bool inPlace = TempDir::Read("/proc/sys/fs/protected_hardlinks") == "1\n";
    SetLastError(0);
    const bool written = Write(path, "S", "A", std::string(16 * 1024, 'x').c_str());
    const DWORD error = GetLastError();
    const std::string after = TempDir::Read(path);
    umount(mount.c_str());
    EXPECT_FALSE(written);
    EXPECT_EQ(error, ERROR_DISK_FULL);
    EXPECT_TRUE(after == original)
        << "the file changed; written " << (inPlace ? "in place" : "through a new file");
}

TEST(ProfileWriteAccess, WritableFileInAFolderThatIsNot) {
    NEEDS_SUPERUSER();
    TempDir dir;
    const std::string path = dir.Write("ro-folder.ini", "[S]\nA=1\nB=2\n");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    EXPECT_TRUE(AsUser(kAlice, kAlice, {}, [&]() -> const char* {
        if (!Write(path, "S", "A", "a much longer value than before"))
            return "growing write failed";
        if (!Write(path, "S", "A", nullptr))
            return "shrinking write failed";
        if (!Write(path, "T", "C", "3"))
            return "appending write failed";
        if (Write(dir.File("new.ini"), "S", "A", "1") || GetLastError() != ERROR_ACCESS_DENIED)
            return "a new file in the folder was not refused with error 5";
        return nullptr;
    }));
    EXPECT_EQ(TempDir::Read(path), "[S]\nB=2\n[T]\nC=3\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ro-folder.ini"});
}

TEST(ProfileWriteAccess, UnwritableFilesAreRefused) {
    TempDir dir;
    // Without any write permission bit even the superuser is refused, as the platform's
    // read-only attribute stops everyone; the same value again is no change and no failure.
    const std::string path = dir.Write("ro.ini", "[S]\nA=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    SetLastError(0);
    EXPECT_FALSE(Write(path, "S", "A", "2"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(Write(path, "S", "A", "1"));
    EXPECT_EQ(TempDir::Read(path), "[S]\nA=1\n");
    if (geteuid() != 0)
        return;
    // A file only its owner may write, for another user.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_TRUE(AsUser(kAlice, kAlice, {}, [&]() -> const char* {
        return !Write(path, "S", "A", "2") && GetLastError() == ERROR_ACCESS_DENIED
                   ? nullptr
                   : "a file of another owner was written or refused otherwise";
    }));
    EXPECT_EQ(TempDir::Read(path), "[S]\nA=1\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ro.ini"});
}

TEST(ProfileWriteAccess, TemporaryNamesCannotBeBlocked) {
    TempDir dir;
    const std::string path = dir.Write("x.ini", "[S]\nA=1\n");
    for (const char* squat : {".x.ini.~tmp", ".x.ini.aaaaaaaa.~tmp", ".x.ini.tmp"})
        std::filesystem::create_directory(dir.Path() / squat);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Write(path, "S", "A", std::to_string(i).c_str()));
    EXPECT_EQ(Read(path, "S", "A"), "4");
    EXPECT_EQ(dir.Names().size(), 4u); // the squatters' folders are theirs
}

// A killed writer's temporary file bears the writer's own name, which the next write of the
// same user takes over without reading the folder; only where that name is taken are random
// names used, and then the folder is searched for the random ones a killed writer left.
TEST(ProfileWriteAccess, StaleTemporariesOfTheWriterGo) {
    TempDir dir;
    const std::string path = dir.Write("x.ini", "[S]\nA=1\n");
    const std::string own = ".x.ini.u" + std::to_string(geteuid()) + ".~tmp";
    const std::vector<std::string> random = {".x.ini.k3j9a0zq.~tmp", ".x.ini.00000000.~tmp"};
    // Not temporaries of this writer: another file's, names of another shape, a folder.
    std::vector<std::string> kept = {".x.ini.k3j9a0z.~tmp", ".x.ini.K3J9A0ZQ.~tmp",
                                     ".y.ini.k3j9a0zq.~tmp", "x.ini.k3j9a0zq.~tmp",
                                     ".x.ini.u" + std::to_string(geteuid()) + "0.~tmp"};
    for (const std::string& name : random)
        dir.Write(name, "[S]\nA=0\n");
    for (const std::string& name : kept)
        dir.Write(name, "[S]\nA=0\n");
    dir.Write(own, "[S]\nA=0\n");
    std::filesystem::create_directory(dir.Path() / ".x.ini.abcdefgh.~tmp");
    kept.push_back(".x.ini.abcdefgh.~tmp");
    if (geteuid() == 0) {
        const std::string others = ".x.ini.u4101.~tmp"; // another user's
        ASSERT_EQ(chown(dir.Write(others, "").c_str(), kAlice, kAlice), 0);
        kept.push_back(others);
    }
    EXPECT_TRUE(Write(path, "S", "A", "2"));
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), random.begin(), random.end()); // not searched for
    expected.push_back("x.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);

    // The writer's own name taken by something else: a random name, and the random ones of
    // killed writers go.
    std::filesystem::create_directory(dir.Path() / own);
    EXPECT_TRUE(Write(path, "S", "A", "3"));
    EXPECT_EQ(Read(path, "S", "A"), "3");
    expected = kept;
    expected.push_back(own);
    expected.push_back("x.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
}

// A folder that another user shares with the writer (root): what may be planted there.
struct LinkCase {
    const char* what;
    bool linkIsOthers;   // the link belongs to another user than the writer
    bool folderIsOthers; // ... and so does the folder that holds it
    bool followed;
};

TEST(ProfileWriteAccess, LinksAreFollowedOnlyWhereTheirOwnerCouldWriteTheTarget) {
    NEEDS_SUPERUSER();
    const LinkCase cases[] = {
        {"the writer's own link", false, false, true},
        {"another user's link in the writer's folder", true, false, false},
        {"the folder owner's link", true, true, true},
    };
    for (const LinkCase& c : cases) {
        TempDir secret;
        const std::string target = secret.Write("private.ini", "[S]\nA=1\n");
        ASSERT_EQ(chmod(secret.Path().c_str(), 0700), 0);
        TempDir shared;
        ASSERT_EQ(chmod(shared.Path().c_str(), 0777), 0);
        if (c.folderIsOthers) {
            ASSERT_EQ(chown(shared.Path().c_str(), kAlice, kAlice), 0);
        }
        const std::string link = shared.File("NRX7070 QX1.ini");
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        if (c.linkIsOthers) {
            ASSERT_EQ(lchown(link.c_str(), kAlice, kAlice), 0);
        }
        // Through a linked folder too.
        const std::string folderLink = shared.File("sub");
        ASSERT_EQ(symlink(secret.Path().c_str(), folderLink.c_str()), 0);
        if (c.linkIsOthers) {
            ASSERT_EQ(lchown(folderLink.c_str(), kAlice, kAlice), 0);
        }

        SetLastError(0);
        EXPECT_EQ(Write(link, "S", "A", "2"), c.followed) << c.what;
        EXPECT_EQ(Read(link, "S", "A"), c.followed ? "2" : "<absent>") << c.what;
        EXPECT_EQ(Write(folderLink + "/private.ini", "S", "B", "3"), c.followed) << c.what;
        EXPECT_EQ(Read(folderLink + "\\private.ini", "S", "B"), c.followed ? "3" : "<absent>")
            << c.what;
        if (!c.followed) {
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.what;
            EXPECT_EQ(TempDir::Read(target), "[S]\nA=1\n") << c.what;
        } else {
            EXPECT_EQ(TempDir::Read(target), "[S]\nA=2\nB=3\n") << c.what;
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.what;
        EXPECT_EQ(shared.Names(), (std::vector<std::string>{"NRX7070 QX1.ini", "sub"})) << c.what;
    }
}

TEST(ProfileWriteAccess, NoFileIsCreatedThroughALink) {
    TempDir dir;
    const std::string link = dir.File("dangling.ini");
    ASSERT_EQ(symlink(dir.File("missing.ini").c_str(), link.c_str()), 0);
    EXPECT_FALSE(Write(link, "S", "A", "1"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"dangling.ini"});
}

// Another user swaps a link to a private file with a plain file of the shared folder, as fast
// as it can, while the superuser writes: the private file never changes and no copy of it
// appears.
TEST(ProfileWriteAccess, SwappingALinkInDoesNotSteerTheWrite) {
    NEEDS_SUPERUSER();
    TempDir secret;
    const std::string target = secret.Write("private.ini", "[S]\nA=secret\n");
    ASSERT_EQ(chmod(secret.Path().c_str(), 0700), 0);
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    TempDir shared;
    ASSERT_EQ(chmod(shared.Path().c_str(), 0777), 0);
    const std::string path = shared.Write("NRX7070 QX1.ini", "[S]\nA=0\n");
    const std::string bait = shared.File("bait");
    ASSERT_EQ(symlink(target.c_str(), bait.c_str()), 0);
    ASSERT_EQ(lchown(bait.c_str(), kAlice, kAlice), 0);

    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        if (setresgid(kAlice, kAlice, kAlice) != 0 || setresuid(kAlice, kAlice, kAlice) != 0)
            _exit(2);
        // Where a write replaced the link by a file, a new link goes in.
        for (;;) {
            struct stat info;
            if (lstat(bait.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) &&
                lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) &&
                unlink(bait.c_str()) == 0)
                symlink(target.c_str(), bait.c_str());
            renameat2(AT_FDCWD, bait.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
        }
    }
    // 400 writes, and on until one of them lands: a swapper that the scheduler holds while the
    // link stands in the file's place makes every write in that time refuse the link.
    int written = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 400 || (written == 0 && std::chrono::steady_clock::now() < deadline); ++i)
        written += Write(path, "S", "A", std::to_string(i).c_str()) ? 1 : 0;
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    EXPECT_EQ(TempDir::Read(target), "[S]\nA=secret\n");
    for (const std::string& name : shared.Names())
        if (!std::filesystem::is_symlink(shared.File(name))) {
            EXPECT_EQ(TempDir::Read(shared.File(name)).find("secret"), std::string::npos) << name;
        }
    EXPECT_GT(written, 0);
}

void CloseAll(const std::vector<int>& fds) {
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
}

// Takes every lock that a descriptor open for reading allows on the file and its folder: flock,
// a POSIX record read lock and an open file's read lock, all of the file. The descriptors hold
// them until closed (CloseAll).
std::vector<int> TakeReadersLocks(const std::string& folderPath, const std::string& path) {
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY);
    const int flocked = open(path.c_str(), O_RDONLY);
    const int posix = open(path.c_str(), O_RDONLY);
    const int ofd = open(path.c_str(), O_RDONLY);
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    const bool locked = folder >= 0 && flocked >= 0 && posix >= 0 && ofd >= 0 &&
                        flock(folder, LOCK_EX | LOCK_NB) == 0 &&
                        flock(flocked, LOCK_EX | LOCK_NB) == 0 &&
                        fcntl(posix, F_SETLK, &range) == 0 && fcntl(ofd, F_OFD_SETLK, &range) == 0;
    std::vector<int> fds = {folder, flocked, posix, ofd};
    if (!locked) {
        CloseAll(fds);
        fds.clear();
    }
    return fds;
}

// A reader's locks of every kind, held for as long as it likes, hold no writer back: the
// writers' lock is one that only those who may write the file can open. Taken by the writer's
// own process and by a user who may only read the file.
TEST(ProfileWriteAccess, ReadersCannotStallWriters) {
    TempDir dir;
    const std::string path = dir.Write("locked.ini", "[S]\nA=0\n");
    const std::vector<int> held = TakeReadersLocks(dir.Path(), path);
    ASSERT_FALSE(held.empty());
    EXPECT_TRUE(Write(path, "S", "A", "1"));
    EXPECT_EQ(Read(path, "S", "A"), "1");
    CloseAll(held);
    if (geteuid() != 0)
        return;
    // Alice may only read the file; her locks live in a process of hers until it is killed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        char ok = setresgid(kAlice, kAlice, kAlice) == 0 &&
                          setresuid(kAlice, kAlice, kAlice) == 0 &&
                          !TakeReadersLocks(dir.Path(), path).empty()
                      ? 'y'
                      : 'n';
        if (write(ready[1], &ok, 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    char ok = 'n';
    EXPECT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y') << "the reader could not take its locks";
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(Write(path, "S", "A", std::to_string(i).c_str()));
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(Read(path, "S", "A"), "4");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"locked.ini"});
}

// A lock file that someone who may not write the file put in its place, in a sticky folder
// where the writer cannot remove it, is not used: the writer locks the file itself and writes.
TEST(ProfileWriteAccess, ALockFileOfAnotherUserIsNotUsed) {
    NEEDS_SUPERUSER();
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 01777), 0);
    const std::string path = dir.Write("x.ini", "[S]\nA=0\n");
    ASSERT_EQ(chown(path.c_str(), kAlice, kAlice), 0);
    const std::string squat = dir.Write(".x.ini.~lock", "");
    ASSERT_EQ(chown(squat.c_str(), kBob, kBob), 0);
    ASSERT_EQ(chmod(squat.c_str(), 0666), 0);
    EXPECT_TRUE(AsUser(kAlice, kAlice, {}, [&]() -> const char* {
        return Write(path, "S", "A", "1") && Write(path, "S", "B", "2") ? nullptr
                                                                        : "the write failed";
    }));
    EXPECT_EQ(TempDir::Read(path), "[S]\nA=1\nB=2\n");
    chmod(dir.Path().c_str(), 0755);
}

// A journal that counts but that the writer may not read (its owner's group is not the file's)
// may hold a rewrite that a killed writer left half done: the writer refuses rather than write
// over it, and its owner's next write completes or clears it.
TEST(ProfileWriteAccess, AJournalTheWriterMayNotReadHoldsItsWrite) {
    NEEDS_SUPERUSER();
    TempDir dir;
    ShareWithLab(dir);
    const std::string path = dir.Write("x.ini", "[S]\nA=0\n");
    ASSERT_EQ(chown(path.c_str(), kAlice, kLab), 0);
    ASSERT_EQ(chmod(path.c_str(), 0664), 0);
    char name[32];
    profile::JournalName(static_cast<uint64_t>(StatOf(path).st_ino), name);
    const std::string journal = dir.Write(name, "a journal cut short");
    ASSERT_EQ(chown(journal.c_str(), kAlice, kAlice), 0);
    ASSERT_EQ(chmod(journal.c_str(), 0600), 0);
    EXPECT_TRUE(AsUser(kBob, kBob, {kLab}, [&]() -> const char* {
        return !Write(path, "S", "A", "1") && GetLastError() == ERROR_ACCESS_DENIED
                   ? nullptr
                   : "a write went over a journal it could not read";
    }));
    EXPECT_EQ(TempDir::Read(path), "[S]\nA=0\n");
    EXPECT_TRUE(AsUser(kAlice, kAlice, {kLab}, [&]() -> const char* {
        return Write(path, "S", "A", "2") ? nullptr : "the journal's owner could not write";
    }));
    EXPECT_TRUE(AsUser(kBob, kBob, {kLab}, [&]() -> const char* {
        return Write(path, "S", "B", "3") ? nullptr : "the write failed once the journal went";
    }));
    EXPECT_EQ(TempDir::Read(path), "[S]\nA=2\nB=3\n");
}

// A host that forks without exec while a write holds the lock: the child inherits the
// descriptor, yet the writer's release frees the file at once, so later writes go on.
TEST(ProfileWriteAccess, AForkedChildKeepsNoLock) {
    TempDir dir;
    const std::string path = dir.Write("fork.ini", "[S]\nA=0\n");
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat info;
    ASSERT_EQ(fstat(fd, &info), 0);
    const int folder = open(dir.Path().c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    profile::WriterLock lock;
    ASSERT_TRUE(lock.Take(folder, "fork.ini", fd, info, profile::NowMilliseconds() + 1000));
    std::vector<pid_t> children;
    children.push_back(fork());
    ASSERT_GE(children.back(), 0);
    if (children.back() == 0) {
        pause(); // holds its copy of fd until killed
        _exit(0);
    }
    lock.Release();
    close(folder);
    close(fd);
    EXPECT_TRUE(Write(path, "S", "A", "1"));

    // The same from a host's threads: children forked while another thread writes.
    std::atomic<bool> writing{true};
    std::atomic<int> failed{0};
    std::thread writer([&] {
        for (int i = 0; writing; ++i)
            failed += Write(path, "S", "B", std::to_string(i).c_str()) ? 0 : 1;
    });
    for (int i = 0; i < 10; ++i) {
        usleep(2000);
        const pid_t child = fork();
        if (child == 0) {
            pause();
            _exit(0);
        }
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            break;
        }
        children.push_back(child);
    }
    writing = false;
    writer.join();
    EXPECT_TRUE(Write(path, "S", "A", "2"));
    EXPECT_EQ(failed, 0);
    for (pid_t child : children) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(Read(path, "S", "A"), "2");
}

// Threads that all find the file missing create it at once: one creates it, the others edit
// what it wrote, and every key arrives.
TEST(ThreadedWrites, CreatorsOfOneNewFileLoseNoWrite) {
    TempDir dir;
    const std::string path = dir.File("new.ini");
    constexpr int kThreads = 6;
    for (int round = 0; round < 10; ++round) {
        std::remove(path.c_str());
        std::atomic<int> ready{0};
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                ++ready;
                while (ready < kThreads) {
                }
                const std::string key = "K" + std::to_string(t);
                failed += Write(path, "S", key.c_str(), "v") ? 0 : 1;
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(failed, 0) << "round " << round;
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(Read(path, "S", ("K" + std::to_string(t)).c_str()), "v") << round;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"new.ini"}) << round;
    }
}

} // namespace

#endif
