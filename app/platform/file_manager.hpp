// Showing a folder in the system's file manager.
#pragma once

#include <filesystem>

namespace clip2md::platform {

// Starts the file manager on dir and does not wait for it. Returns false (after a warning on
// standard error) when it could not be started; that is never fatal to the caller.
bool open_folder(const std::filesystem::path& dir);

}  // namespace clip2md::platform
