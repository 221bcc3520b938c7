#include "save/output_folder.hpp"

#include <gtest/gtest.h>

#include "article_error.hpp"
#include "save/article_file.hpp"
#include "temp_folder.hpp"

namespace clip2md {
namespace {

namespace fs = std::filesystem;

class OutputFolderTest : public TempFolderTest {};

// The folders a save made stay only when it kept them, and then all of them; without, each goes
// unless something is in it, and with it the folders above it.
TEST_F(OutputFolderTest, WhatASaveMadeStaysOnlyWhenKeptOrFilled) {
    struct FolderCase {
        std::string_view name;
        bool kept;
        bool filled;  // a file was put into the new folder meanwhile
    };
    const FolderCase cases[] = {
        {"kept", true, false},
        {"failed", false, false},
        {"failed, but a file came in", false, true},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path existing = folder_ / utf8_path("已有");
        fs::create_directory(existing);
        const fs::path target = existing / utf8_path("新") / utf8_path("文件夹");
        {
            OutputFolder output(target);
            output.create();
            output.create();  // a second call finds it made, and changes nothing
            ASSERT_TRUE(fs::is_directory(target));
            if (c.filled) {
                write_file(target / "a.md", "#a\n");
            }
            if (c.kept) {
                output.keep();
            }
        }
        EXPECT_EQ(fs::exists(existing / utf8_path("新")), c.kept || c.filled);
        EXPECT_EQ(fs::exists(target), c.kept || c.filled);
        // The folder that was there before is never the save's to remove.
        EXPECT_EQ(entries(), std::vector<std::string>{"已有"});
        fs::remove_all(existing);
    }
}

TEST_F(OutputFolderTest, AFileInTheWayFailsTheSaveAndStays) {
    write_file(folder_ / "taken", "a file, not a folder\n");
    {
        OutputFolder output(folder_ / "taken" / "sub");
        EXPECT_THROW(output.create(), ArticleError);
    }
    EXPECT_EQ(read_file(folder_ / "taken"), "a file, not a folder\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace clip2md
