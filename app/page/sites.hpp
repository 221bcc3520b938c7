// The supported article sites and the selectors that find an article's title and body on them.
#pragma once

#include <array>
#include <string_view>

namespace clip2md {

struct Site {
    std::string_view marker;  // found anywhere in the clipboard text, case-sensitively
    // ccs_head is spelt so on purpose: other code relies on the name; keep it.
    std::string_view ccs_head;  // CSS selector of the element holding the title
    // css_text is a kept name too: other code relies on it.
    std::string_view css_text;  // CSS selector of the element holding the body
    // CSS selectors of the elements whose first text names the author and the time of
    // publication, for the front matter; empty where the site's pages do not state them. Either
    // may be a list ("#a, .b"), in order of preference: the first to select a text that is not
    // blank gives it.
    std::string_view author;
    std::string_view published;
    // CSS selector of the line under the title naming the author and the time, where the body
    // holds it (see article_page.hpp); empty where it stands outside the body.
    std::string_view byline;
};

// Tried in this order; the first row whose marker occurs wins.
extern const std::array<Site, 5> SITES;

// The first row of SITES whose marker occurs in text, or nullptr.
const Site* find_site(std::string_view text);

}  // namespace clip2md
