// The platform's conventions for the saved text files.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace clip2md::platform {

// How a line feed of the saved Markdown is written: "\n", or "\r\n" on Windows.
std::string_view text_line_end();

// Whether a file name stem (the part before ".md") names a device on this platform, such as
// CON or LPT1 on Windows, so that writing to it would not make a file.
bool is_reserved_file_stem(std::string_view stem);

// Creates or truncates the file at path and opens it for writing bytes, as fopen with "wb" does,
// with the path in the system's own form (UTF-16 on Windows); nullptr, with errno set, when it
// cannot.
std::FILE* open_for_writing(const std::filesystem::path& path);

}  // namespace clip2md::platform
