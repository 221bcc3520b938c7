// Showing a folder in the system's file manager.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace clip2md::platform {

// Why the file manager did not start; the caller words the warning for the user.
struct FolderOpenFailure {
    bool program_missing = false;  // the program is not there at all
    std::string program;           // the file manager program, as a warning names it
    std::string folder;            // the folder (UTF-8), as a warning names it
    // The system's error code, when it gives one.
    std::optional<unsigned long> system_error;
};

// Starts the file manager on dir and does not wait for it. Says why when it could not be
// started, which is never fatal to the caller.
std::optional<FolderOpenFailure> open_folder(const std::filesystem::path& dir);

}  // namespace clip2md::platform
