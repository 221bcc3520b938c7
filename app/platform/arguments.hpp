// The program's command-line arguments as UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace clip2md::platform {

// The arguments after the program name. On Windows they are read from the wide command line,
// since the char arguments are in the ANSI code page, which cannot hold every script.
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace clip2md::platform
