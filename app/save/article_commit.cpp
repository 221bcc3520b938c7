#include "save/article_commit.hpp"

#include <system_error>

#include "platform/durable_file.hpp"
#include "save/article_file.hpp"

namespace clip2md {

namespace {

// Undoes what a failed commit did so far: the temporary file and the staged folder are removed,
// the old assets folder moved back. Best effort: a step that fails cannot be reported better
// than the failure that led here.
struct CommitRollback {
    const std::filesystem::path& assets;
    std::optional<std::filesystem::path> temporary_file;
    std::optional<std::filesystem::path> staged;  // the new folder, wherever it is now
    std::optional<std::filesystem::path> old_assets_aside;
    bool done = false;

    ~CommitRollback() {
        if (done) {
            return;
        }
        std::error_code ignored;
        if (temporary_file) {
            std::filesystem::remove(*temporary_file, ignored);
        }
        if (staged) {
            std::filesystem::remove_all(*staged, ignored);
        }
        if (old_assets_aside) {
            std::filesystem::rename(*old_assets_aside, assets, ignored);
        }
    }
};

}  // namespace

void commit_article(const std::filesystem::path& file, std::string_view content,
                    const std::filesystem::path& assets,
                    const std::optional<std::filesystem::path>& staged) {
    CommitRollback rollback{assets, std::nullopt, staged, std::nullopt};
    std::error_code error;
    const std::filesystem::file_status assets_status =
        std::filesystem::symlink_status(assets, error);
    const bool old_assets = std::filesystem::is_directory(assets_status);
    if (std::filesystem::exists(assets_status) && !old_assets) {
        if (!staged) {
            // Not ours, and nothing of this save needs its name.
            write_file_atomically(file, content);
            return;
        }
        fail_to_write(assets, std::make_error_code(std::errc::not_a_directory).message());
    }
    rollback.temporary_file = write_temporary_file(file, content);
    if (staged) {
        // Its images are on the disk already; their names must be too before it is renamed.
        platform::flush_folder_to_disk(*staged);
    }
    // A folder cannot be renamed over another one everywhere (Windows refuses), so the old one
    // is moved aside first, and back should anything fail.
    if (old_assets) {
        const std::filesystem::path aside = temporary_path(assets.parent_path());
        std::filesystem::rename(assets, aside, error);
        if (error) {
            fail_to_write(assets, error.message());
        }
        rollback.old_assets_aside = aside;
    }
    if (staged) {
        std::filesystem::rename(*staged, assets, error);
        if (error) {
            fail_to_write(assets, error.message());
        }
        rollback.staged = assets;
    }
    // The one step that makes the new save visible: until it succeeds, rolling back restores
    // the old save; once it has, the new one stands.
    std::filesystem::rename(*rollback.temporary_file, file, error);
    if (error) {
        fail_to_write(file, error.message());
    }
    rollback.done = true;
    platform::flush_folder_to_disk(file.parent_path());
    if (rollback.old_assets_aside) {
        std::filesystem::remove_all(*rollback.old_assets_aside, error);
    }
}

}  // namespace clip2md
