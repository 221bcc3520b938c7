// Writing articles where POSIX permissions decide who may write into a folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include "article_error.hpp"
#include "save/article_file.hpp"
#include "temp_folder.hpp"

namespace clip2md {
namespace {

// Checks that when a folder accepts no new entries, write_file_atomically throws ArticleError and
// both the earlier file's bytes and the folder's listing stay as they were.
class AtomicWriteUnderPermissions : public TempFolderTest {};

TEST_F(AtomicWriteUnderPermissions, KeepsTheOldFileWhenTheFolderIsReadOnly) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders, so there is no failure to observe";
    }
    const auto target = folder_ / "a.md";
    write_file(target, "old");
    // Only the folder's mode changes, not that of a.md, so this blocks creating or renaming
    // entries but not a write straight into the old file.
    std::filesystem::permissions(
        folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(write_file_atomically(target, "new"), ArticleError);
    // EXPECT_THROW does not end the test when it fails, so this runs either way; without owner
    // write the folder's entries could not be deleted afterwards.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    EXPECT_EQ(read_file(target), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.md"});
}

}  // namespace
}  // namespace clip2md
