#include "save/article_commit.hpp"

#include <gtest/gtest.h>

#include <map>

#include "article_error.hpp"
#include "temp_folder.hpp"

namespace clip2md {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // name to content

// What stands at the article file's name and at the assets folder's name.
struct Place {
    enum Kind { nothing, file, folder } kind = nothing;
    Files files;  // a folder's files, or {"", content} for a file
};

struct CommitCase {
    std::string_view name;
    Place old_file;
    Place old_assets;
    std::optional<Files> staged;  // nothing: the save has no local image
    bool succeeds;
    // Afterwards; when the commit fails, the old places as they were.
    Place new_assets;
};

const Place NOTHING{};

Place file(std::string content) {
    return {Place::file, {{"", std::move(content)}}};
}

Place folder(Files files) {
    return {Place::folder, std::move(files)};
}

class ArticleCommit : public TempFolderTest, public testing::WithParamInterface<CommitCase> {
  protected:
    void make(const fs::path& path, const Place& place) {
        if (place.kind == Place::file) {
            write_file(path, place.files.at(""));
        } else if (place.kind == Place::folder) {
            fs::create_directory(path);
            for (const auto& [name, content] : place.files) {
                write_file(path / name, content);
            }
        }
    }

    void expect_place(const fs::path& path, const Place& place) {
        SCOPED_TRACE(path.string());
        switch (place.kind) {
            case Place::nothing:
                EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
                break;
            case Place::file:
                ASSERT_TRUE(fs::is_regular_file(path));
                EXPECT_EQ(read_file(path), place.files.at(""));
                break;
            case Place::folder: {
                ASSERT_TRUE(fs::is_directory(path));
                Files found;
                for (const auto& entry : fs::directory_iterator(path)) {
                    found[entry.path().filename().string()] = read_file(entry.path());
                }
                EXPECT_EQ(found, place.files);
                break;
            }
        }
    }
};

constexpr std::string_view NEW_CONTENT = "#新的\n正文\n";

TEST_P(ArticleCommit, PutsFileAndFolderInPlaceTogetherOrChangesNothing) {
    const CommitCase& c = GetParam();
    const fs::path md = folder_ / "文章.md";
    const fs::path assets = folder_ / "文章.assets";
    make(md, c.old_file);
    make(assets, c.old_assets);
    std::optional<fs::path> staged;
    if (c.staged) {
        staged = folder_ / ".staged";
        make(*staged, folder(*c.staged));
    }

    bool failed = false;
    try {
        commit_article(md, NEW_CONTENT, assets, staged);
    } catch (const ArticleError& error) {
        EXPECT_EQ(error.failure(), ArticleFailure::write);
        failed = true;
    }

    EXPECT_EQ(!failed, c.succeeds);
    if (c.succeeds) {
        expect_place(md, file(std::string(NEW_CONTENT)));
        expect_place(assets, c.new_assets);
    } else {
        expect_place(md, c.old_file);
        expect_place(assets, c.old_assets);
    }
    // Nothing temporary is left: neither the staged folder nor a file or folder set aside.
    std::vector<std::string> expected_entries;
    for (const auto& [path, place] :
         {std::pair{md, c.succeeds ? file("") : c.old_file},
          std::pair{assets, c.succeeds ? c.new_assets : c.old_assets}}) {
        if (place.kind != Place::nothing) {
            const std::u8string name = path.filename().u8string();
            expected_entries.emplace_back(name.begin(), name.end());
        }
    }
    std::sort(expected_entries.begin(), expected_entries.end());
    EXPECT_EQ(entries(), expected_entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArticleCommit,
    testing::Values(CommitCase{"FirstSaveWithImages", NOTHING, NOTHING, Files{{"a.png", "A"}}, true,
                               folder({{"a.png", "A"}})},
                    CommitCase{"FirstSaveWithoutImages", NOTHING, NOTHING, std::nullopt, true,
                               NOTHING},
                    // An earlier save's images that the new one no longer has go with its folder.
                    CommitCase{"ResaveReplacesTheFolder", file("#old\n"),
                               folder({{"old.png", "O"}, {"a.png", "A"}}),
                               Files{{"a.png", "A"}, {"b.gif", "B"}}, true,
                               folder({{"a.png", "A"}, {"b.gif", "B"}})},
                    // Nothing in the new file points into the old folder.
                    CommitCase{"ResaveWithoutImagesRemovesTheOldFolder", file("#old\n"),
                               folder({{"old.png", "O"}}), std::nullopt, true, NOTHING},
                    // A file with the folder's name is not this program's.
                    CommitCase{"FileWhereTheFolderGoesFailsTheSave", file("#old\n"), file("notes"),
                               Files{{"a.png", "A"}}, false, NOTHING},
                    CommitCase{"FileWhereTheFolderGoesIsKeptWhenNoFolderIsNeeded", file("#old\n"),
                               file("notes"), std::nullopt, true, file("notes")},
                    // The file cannot be written once the old folder is already set aside and the
                    // new one in place: both are undone.
                    CommitCase{"FolderWhereTheFileGoesRestoresTheOldFolder", folder({{"x", "X"}}),
                               folder({{"old.png", "O"}}), Files{{"a.png", "A"}}, false, NOTHING}),
    [](const testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clip2md
