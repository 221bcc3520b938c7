// UTF-8 inside the programs, UTF-16 at the Windows API boundary. Built on Windows only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::core::windows {

// Invalid UTF-8 becomes U+FFFD.
std::wstring utf8_to_wide(std::string_view text);

// Unpaired surrogates become U+FFFD.
std::string wide_to_utf8(std::wstring_view text);

// The program's arguments after its name, in UTF-8. They are read from the wide command line,
// which holds every script; the char arguments hold only the ANSI code page's characters and
// are taken only when the wide line cannot be read.
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace quorvel::core::windows
