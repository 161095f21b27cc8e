// Rewrites in place, on both builds. With a journal: whatever part of the rewrite reached the
// file, a whole journal gives the new file, both to a reader and rolled forward; a journal torn
// at any length, changed in any byte or written for another file is no journal. Without one:
// the bytes moved within the file through one chunk give the same file as a copy would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ini/profile_edit.h"
#include "platform/ini/profile_journal.h"

namespace {

using profile::FileIdentity;
using profile::JournalHeader;

// A file in memory, read and written at offsets.
class MemoryFile final : public profile::PositionedSource, public profile::PositionedTarget {
public:
    explicit MemoryFile(std::string initial = "") : bytes(std::move(initial)) {}
    size_t ReadAt(uint64_t offset, unsigned char* buffer, size_t size) override {
        if (offset >= bytes.size())
            return 0;
        const size_t n = std::min(size, bytes.size() - static_cast<size_t>(offset));
        bytes.copy(reinterpret_cast<char*>(buffer), n, static_cast<size_t>(offset));
        return n;
    }
    bool WriteAt(uint64_t offset, const unsigned char* data, size_t size) override {
        if (bytes.size() < offset + size)
            bytes.resize(static_cast<size_t>(offset + size), '\0');
        bytes.replace(static_cast<size_t>(offset), size, reinterpret_cast<const char*>(data), size);
        return true;
    }
    bool Resize(uint64_t size) override {
        bytes.resize(static_cast<size_t>(size), '\0');
        return true;
    }
    bool Flush() override {
        ++flushes;
        return true;
    }

    std::string bytes;
    int flushes = 0;
};

class StringSource final : public profile::ByteSource {
public:
    explicit StringSource(const std::string& text) : text_(text) {}
    size_t Read(unsigned char* buffer, size_t size) override {
        const size_t n = std::min(size, text_.size() - at_);
        text_.copy(reinterpret_cast<char*>(buffer), n, at_);
        at_ += n;
        return n;
    }

private:
    const std::string& text_;
    size_t at_ = 0;
};

constexpr FileIdentity kFile{7, 1234};

// Reads the whole source through a small odd buffer, so that reads cross the journal's seam.
std::string ReadAll(profile::PositionedSource& source) {
    std::string out;
    unsigned char buffer[7];
    for (size_t n; (n = source.ReadAt(out.size(), buffer, sizeof buffer)) > 0;)
        out.append(reinterpret_cast<const char*>(buffer), n);
    return out;
}

struct Edit {
    const char* what;
    std::string old;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
};

const std::string kTail(5000, ';');

const Edit kEdits[] = {
    {"a longer value", "[S]\r\nA=1\r\nB=2\r\n" + kTail, "S", "A", "longer",
     "[S]\r\nA=longer\r\nB=2\r\n" + kTail},
    {"a shorter value", "[S]\r\nA=" + kTail + "\r\nB=2\r\n", "S", "A", "x",
     "[S]\r\nA=x\r\nB=2\r\n"},
    {"a deleted section", "[T]\nC=3\n[S]\nA=1\n", "S", nullptr, nullptr, "[T]\nC=3\n"},
    {"a new section", "[S]\nA=1", "T", "C", "3", "[S]\nA=1\n[T]\nC=3\n"},
};

// Writes the journal of an edit of old; returns the journal's bytes.
std::string JournalOf(const Edit& edit, JournalHeader* header) {
    StringSource source(edit.old);
    profile::Splice splices[profile::kMaxSplices];
    const int count =
        profile::PlanEdit(&source, edit.old.size(), edit.section, edit.key, edit.value, splices);
    EXPECT_GT(count, 0) << edit.what;
    MemoryFile old(edit.old);
    MemoryFile journal;
    EXPECT_TRUE(profile::WriteJournal(splices, count, old, kFile, journal, header)) << edit.what;
    EXPECT_GE(journal.flushes, 1) << edit.what;
    EXPECT_EQ(header->from, splices[0].from) << edit.what;
    return journal.bytes;
}

TEST(ProfileJournal, GivesTheNewFileWhereverTheRewriteStopped) {
    for (const Edit& edit : kEdits) {
        JournalHeader written;
        MemoryFile journal(JournalOf(edit, &written));
        JournalHeader header;
        ASSERT_TRUE(profile::ReadJournal(journal, journal.bytes.size(), kFile, &header))
            << edit.what;
        EXPECT_EQ(header.length, written.length) << edit.what;
        // The journal's offsets are 64-bit; these texts are small on every target.
        const size_t from = static_cast<size_t>(header.from);
        EXPECT_EQ(edit.old.compare(0, from, edit.expected, 0, from), 0) << edit.what;
        // The file as a kill can leave it during the rewrite: the new bytes up to some point over
        // the old ones, the length not yet cut.
        const std::string payload = edit.expected.substr(from);
        for (size_t reached = 0; reached <= payload.size(); reached += 97) {
            std::string torn = edit.old;
            if (torn.size() < from + reached)
                torn.resize(from + reached, '\0');
            torn.replace(from, reached, payload, 0, reached);
            MemoryFile file(torn);
            profile::JournaledFile view(file, journal, header);
            EXPECT_EQ(view.Size(), edit.expected.size()) << edit.what;
            ASSERT_EQ(ReadAll(view), edit.expected) << edit.what << ", " << reached;
            ASSERT_TRUE(profile::ApplyJournal(journal, header, file)) << edit.what;
            ASSERT_EQ(file.bytes, edit.expected) << edit.what << ", " << reached;
            EXPECT_EQ(file.flushes, 1);
            // Rolling forward again changes nothing.
            ASSERT_TRUE(profile::ApplyJournal(journal, header, file));
            ASSERT_EQ(file.bytes, edit.expected) << edit.what;
        }
    }
}

TEST(ProfileJournal, ATornChangedOrForeignJournalIsNone) {
    JournalHeader written;
    const std::string whole = JournalOf(kEdits[3], &written);
    JournalHeader header;
    for (size_t length = 0; length < whole.size(); ++length) {
        MemoryFile torn(whole.substr(0, length));
        EXPECT_FALSE(profile::ReadJournal(torn, length, kFile, &header)) << length;
        // A journal that claims to be longer than it is.
        EXPECT_FALSE(profile::ReadJournal(torn, whole.size(), kFile, &header)) << length;
    }
    for (size_t at = 0; at < whole.size(); ++at) {
        MemoryFile changed(whole);
        changed.bytes[at] = static_cast<char>(changed.bytes[at] ^ 0x20);
        EXPECT_FALSE(profile::ReadJournal(changed, whole.size(), kFile, &header)) << at;
    }
    MemoryFile journal(whole);
    EXPECT_FALSE(profile::ReadJournal(journal, whole.size(), FileIdentity{7, 1235}, &header));
    EXPECT_FALSE(profile::ReadJournal(journal, whole.size(), FileIdentity{8, 1234}, &header));
    MemoryFile longer(whole + "x");
    EXPECT_FALSE(profile::ReadJournal(longer, whole.size() + 1, kFile, &header));
    EXPECT_TRUE(profile::ReadJournal(journal, whole.size(), kFile, &header));
}

// Edits that move the rest of the file either way, by more and by less than a chunk, with one
// splice and with two (a key set in a section and the section's line end added).
TEST(ProfileRewriteInPlace, GivesWhatACopyGives) {
    const std::string big(9000, 'b');
    const std::string longValue(6000, 'v');
    const Edit edits[] = {
        kEdits[0],
        kEdits[1],
        kEdits[2],
        kEdits[3],
        {"far growth", "[S]\nA=1\n" + big, "S", "A", longValue.c_str(), ""},
        {"far shrink", "[S]\nA=" + big + "\n[T]\n" + big, "S", "A", "", ""},
        {"a new key in the first section", "[S]\nA=1\n\n[T]\n" + big, "S", "B", "2", ""},
        // Two splices: the key's leading blanks go, and its value changes.
        {"blanks out, value in", "[S]\n   A=1\n" + big, "S", "A", longValue.c_str(), ""},
        {"blanks and value out", "[S]\n  A=" + big + "\n[T]\n" + big, "S", "A", "x", ""},
    };
    int mostSplices = 0;
    for (const Edit& edit : edits) {
        StringSource source(edit.old);
        profile::Splice splices[profile::kMaxSplices];
        const int count = profile::PlanEdit(&source, edit.old.size(), edit.section, edit.key,
                                            edit.value, splices);
        ASSERT_GT(count, 0) << edit.what;
        mostSplices = std::max(mostSplices, count);
        MemoryFile old(edit.old);
        MemoryFile copy;
        profile::SpliceWriter writer(&old, copy, 0, 0);
        ASSERT_TRUE(profile::WriteEdited(splices, count, true, writer)) << edit.what;
        EXPECT_EQ(profile::EditedSize(splices, count, edit.old.size()), copy.bytes.size())
            << edit.what;
        MemoryFile file(edit.old);
        ASSERT_TRUE(profile::RewriteSplicesInPlace(splices, count, edit.old.size(), file, file))
            << edit.what;
        EXPECT_TRUE(file.bytes == copy.bytes) << edit.what;
        EXPECT_EQ(file.flushes, 1) << edit.what;
    }
    EXPECT_EQ(mostSplices, profile::kMaxSplices);
}

} // namespace
