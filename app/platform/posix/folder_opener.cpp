/*
 * Turns a folder into an absolute path, hands it to the detached starter as the single argument,
 * and translates the start result into an optional failure, empty on success.
 */
#include "platform/posix/folder_opener.hpp"

#include <optional>
#include <string>
#include <system_error>

#include "platform/posix/child_process.hpp"

namespace clip2md::platform::posix {

std::optional<FolderOpenFailure> open_folder_with(const std::string& program,
                                                  const std::filesystem::path& dir) {
    // An absolute path can never be mistaken for an option of the program.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    // When no absolute path can be formed, the folder is passed as it was given.
    const StartResult started = start_detached({program, (error ? dir : absolute).string()});
    if (started == StartResult::started) {
        return std::nullopt;
    }
    // program_missing is true for not_found and false for failed.
    return FolderOpenFailure{.program_missing = started == StartResult::not_found,
                             .program = program,
                             .folder = dir.string(),
                             .system_error = std::nullopt};
}

}  // namespace clip2md::platform::posix
