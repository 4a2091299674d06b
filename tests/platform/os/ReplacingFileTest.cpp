// TReplacingFile: the target changes only on a complete commit, links at the target are
// replaced and never followed, and nothing is left behind by a file that is not committed.
#include "platform/os/ReplacingFile.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

size_t EntryCount(const std::string& dir) {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(ReplacingFile, TheTargetChangesOnlyOnCommit) {
    TTempDir dir;
    const std::string page = dir.Write("page.htm", "old");
    {
        TReplacingFile file(page);
        file.Write("new ");
        file.Write(std::string(200000, 'x')); // beyond one block, so part of it is on disk
        EXPECT_EQ(ReadFileBytes(page), "old");
        EXPECT_EQ(EntryCount(dir.Path()), 2u);
    }
    EXPECT_EQ(ReadFileBytes(page), "old") << "a file never committed changes nothing";
    EXPECT_EQ(EntryCount(dir.Path()), 1u);

    TReplacingFile file(page);
    file.Write("new");
    file.Commit();
    EXPECT_EQ(ReadFileBytes(page), "new");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

// The file is handed to the disk range by range as it grows; what arrives is every byte, in order.
TEST(ReplacingFile, AFileOfManyDiskRangesArrivesWhole) {
    TTempDir dir;
    const std::string page = dir / "page.htm";
    std::string expected;
    TReplacingFile file(page);
    for (int piece = 0; expected.size() < (5u << 20); ++piece) {
        const std::string bytes(static_cast<size_t>(piece % 977) * 31 + 1,
                                static_cast<char>('a' + piece % 26));
        file.Write(bytes);
        expected += bytes;
    }
    file.Commit();
    EXPECT_EQ(ReadFileBytes(page), expected);
}

TEST(ReplacingFile, ALinkAtTheTargetIsReplacedNotFollowed) {
    TTempDir dir;
    const std::string elsewhere = dir.Write("elsewhere", "keep");
    const std::string page = dir / "page.htm";
    fs::create_symlink(elsewhere, page);
    TReplacingFile file(page);
    file.Write("page");
    file.Commit();
    EXPECT_FALSE(fs::is_symlink(page));
    EXPECT_EQ(ReadFileBytes(page), "page");
    EXPECT_EQ(ReadFileBytes(elsewhere), "keep");
}

TEST(ReplacingFile, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    TTempDir dir;
    ASSERT_EQ(mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k"), 0);
    const std::string page = dir.Write("page.htm", "old");
    try {
        TReplacingFile file(page);
        file.Write(std::string(1 << 20, 'x'));
        EXPECT_THROW(file.Commit(), EInOutError);
        EXPECT_EQ(ReadFileBytes(page), "old");
        EXPECT_EQ(EntryCount(dir.Path()), 1u);
    } catch (...) {
        umount2(dir.Path().c_str(), MNT_DETACH);
        throw;
    }
    umount2(dir.Path().c_str(), MNT_DETACH);
}

TEST(ReplacingFile, AMissingDirectoryRaises) {
    TTempDir dir;
    EXPECT_THROW(TReplacingFile(dir / "missing/page.htm"), EInOutError);
}

} // namespace
