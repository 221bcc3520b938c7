// Reducing an article title to the characters that may name its file.
#pragma once

#include <string>
#include <string_view>

namespace clip2md {

// The characters a title loses: a negated bracket expression whose members (the ideographs
// U+4E00 to U+9FA5, ASCII letters and digits, and the caret, since every "^" after the first is
// a literal member) are the characters that stay.
inline constexpr std::string_view TITLE_FILTER = "[^一-龥^a-z^A-Z^0-9]";

// title without every character that TITLE_FILTER matches.
std::string filter_title(std::string_view title);

}  // namespace clip2md
