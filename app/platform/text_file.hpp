// The platform's conventions for the saved text files.
#pragma once

#include <string_view>

namespace clip2md::platform {

// How a line feed of the saved Markdown is written: "\n", or "\r\n" on Windows.
std::string_view text_line_end();

// Whether a file name stem (the part before ".md") names a device on this platform, such as
// CON or LPT1 on Windows, so that writing to it would not make a file.
bool is_reserved_file_stem(std::string_view stem);

}  // namespace clip2md::platform
