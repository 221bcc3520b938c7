// Saving one web article as a Markdown file.
#pragma once

#include <string>
#include <string_view>

#include "page/user_agent.hpp"
#include "save/save_settings.hpp"

namespace clip2md {

// Where a page names its author and its time of publication (see sites.hpp), read only for
// front matter; and its byline, left out of the faithful body (see article_page.hpp).
struct DetailSelectors {
    std::string_view author;
    std::string_view published;
    std::string_view byline;
};

// Downloads the page at url (or reads the settings' saved page as url's page, see
// saved_page.hpp), takes the article out of it with the two selectors (see article_page.hpp),
// saves it in the settings' folder (see article_file.hpp), says so and opens the folder in the
// file manager unless the settings say not to; or, when the settings say so, writes what the
// file would hold to standard output and nothing else. An empty url gets an error
// message and a pause of 5 s. Any failure gets one message naming its cause, writes no file and
// returns normally. Returns whether the article was saved.
// Empty selectors leave the article to the general finder (see found_article_page.hpp); so does
// a page whose selectors find no title or no body when the settings' any_site is set, which is
// said in one line first.
// The name (and its parameters' names) is kept as it is: other code relies on it, for every site.
bool spider_csdn(const std::string& url, std::string_view ccs_head, std::string_view css_text,
                 const SaveSettings& settings = {}, const DetailSelectors& meta = {});

}  // namespace clip2md
