// UTF-8 inside the program, UTF-16 at the Windows API boundary.
#pragma once

#include <string>
#include <string_view>

namespace clip2md::platform::windows {

// Invalid UTF-8 becomes U+FFFD.
std::wstring utf8_to_wide(std::string_view text);

// Unpaired surrogates become U+FFFD.
std::string wide_to_utf8(std::wstring_view text);

}  // namespace clip2md::platform::windows
