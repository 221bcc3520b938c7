// Opening a folder with a file manager program that takes the folder as its argument.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_manager.hpp"

namespace clip2md::platform::posix {

// Starts program (found on PATH) with dir as its only argument, not waiting for it and leaving
// no zombie. Says why when it cannot be started.
std::optional<FolderOpenFailure> open_folder_with(const std::string& program,
                                                  const std::filesystem::path& dir);

}  // namespace clip2md::platform::posix
