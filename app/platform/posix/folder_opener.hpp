// Opening a folder with a file manager program that takes the folder as its argument.
#pragma once

#include <filesystem>
#include <string>

namespace clip2md::platform::posix {

// Starts program (found on PATH) with dir as its only argument, not waiting for it and leaving
// no zombie. When it cannot be started, warns on standard error and returns false.
bool open_folder_with(const std::string& program, const std::filesystem::path& dir);

}  // namespace clip2md::platform::posix
