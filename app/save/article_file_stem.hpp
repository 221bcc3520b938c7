// The stem an article's file is named by: its title, or its address when the title leaves
// nothing to name a file by.
#pragma once

#include <string>
#include <string_view>

namespace clip2md {

// The stem when neither the title nor the address keeps a character.
inline constexpr std::string_view UNTITLED_STEM = "无标题";

// filtered_title when anything of it is left. A title that filters down to nothing (kana, emoji
// or punctuation only) would name the file ".md", which is hidden on most systems and replaced by
// the next such article; the last segment of the address's path stands in for it then, without
// its extension and filtered as titles are ("https://host/u/p/14235813.html" gives "14235813"),
// and UNTITLED_STEM when that leaves nothing either.
std::string article_file_stem(std::string_view filtered_title, std::string_view address);

}  // namespace clip2md
