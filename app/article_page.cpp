#include "article_page.hpp"

#include <optional>
#include <quorvel/quorvel.hpp>

#include "article_error.hpp"
#include "body_cleanup.hpp"
#include "html_page.hpp"
#include "page_charset.hpp"
#include "title_filter.hpp"

namespace clip2md {

Article extract_article(std::string_view page_bytes, std::string_view content_type,
                        std::string_view ccs_head, std::string_view css_text) {
    const HtmlPage page(decode_page(page_bytes, content_type));

    const std::optional<std::string> title = page.select_first(std::string(ccs_head) + "::text");
    if (!title) {
        throw ArticleError(ArticleFailure::no_title, std::string(ccs_head));
    }
    const std::optional<std::string> body = page.select_first(css_text);
    if (!body) {
        throw ArticleError(ArticleFailure::no_body, std::string(css_text));
    }
    return Article{filter_title(*title), quorvel::Quorvel(clean_body(*body)).markdown()};
}

}  // namespace clip2md
