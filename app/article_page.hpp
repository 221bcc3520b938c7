// Taking an article out of a downloaded page: title, body, and the body as Markdown.
#pragma once

#include <string>
#include <string_view>

namespace clip2md {

struct Article {
    std::string heading;   // the title as the page gives it
    std::string title;     // filtered down to the characters that may name the file
    std::string markdown;  // the converted body
};

// Decodes the page bytes (see page_charset.hpp), takes the first text of ccs_head's elements as
// the title and filters it, takes the first element that css_text selects as the body, cleans
// it (see body_cleanup.hpp) and converts it to Markdown. Throws ArticleError when the answer is
// not a web page or either selector finds nothing. The bytes are taken over, and the page's text
// is freed once the title and body are out of it.
Article extract_article(std::string page_bytes, std::string_view content_type,
                        std::string_view ccs_head, std::string_view css_text);

}  // namespace clip2md
