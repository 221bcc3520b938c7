/*
 * Pairs each staging folder with a lock file of the same stem: the constructor takes the lock
 * before the folder exists, the destructor removes the folder while the lock is held, and the
 * sweep goes from leftover locks to the folders to delete.
 */
#include "save/staging_folder.hpp"

#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "save/article_file.hpp"

namespace clip2md {

namespace {

constexpr std::string_view LOCK_EXTENSION = ".lock";

std::filesystem::path lock_path(std::filesystem::path staging) {
    return staging.replace_extension(LOCK_EXTENSION);
}

}  // namespace

// path_ is declared before owner_, so the lock's name can come from it. A throw below still
// destroys owner_.
StagingFolder::StagingFolder(const std::filesystem::path& folder)
    : path_(temporary_path(folder)), owner_(lock_path(path_)) {
    std::error_code error;
    // An existing directory gives false with no error set, hence file_exists.
    if (!std::filesystem::create_directory(path_, error)) {
        throw std::system_error(error ? error : std::make_error_code(std::errc::file_exists));
    }
}

StagingFolder::~StagingFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void remove_abandoned_staging(const std::filesystem::path& folder) noexcept {
    try {
        // Gathered first, so that nothing is deleted while the folder is being listed.
        std::vector<std::filesystem::path> locks;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::filesystem::path name = entry->path().filename();
            if (name.extension() == LOCK_EXTENSION && has_temporary_stem(name)) {
                locks.push_back(entry->path());
            }
        }
        for (std::filesystem::path& lock : locks) {
            // Derived before lock is moved from.
            const std::filesystem::path staging =
                std::filesystem::path(lock).replace_extension(TEMPORARY_EXTENSION);
            if (const std::optional<platform::OwnerLock> owner =
                    platform::OwnerLock::take_abandoned(std::move(lock))) {
                std::filesystem::remove_all(staging, error);
            }
        }
    } catch (const std::exception&) {
        // Out of memory while listing: what is left goes at a later save.
    }
}

}  // namespace clip2md
