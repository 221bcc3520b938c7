#include "article_page.hpp"

#include <optional>
#include <quorvel/quorvel.hpp>
#include <string>
#include <utility>

#include "article_error.hpp"
#include "body_cleanup.hpp"
#include "html_page.hpp"
#include "page_charset.hpp"
#include "title_filter.hpp"

namespace clip2md {

Article extract_article(std::string page_bytes, std::string_view content_type,
                        std::string_view ccs_head, std::string_view css_text) {
    if (!may_be_html(content_type)) {
        throw ArticleError(ArticleFailure::not_html, std::string(content_type));
    }
    std::string title;
    std::string body;
    {
        // The parsed page is many times the size of the page: the text goes once it is parsed,
        // and the parsed page before the conversion.
        std::string text = decode_page(std::move(page_bytes), content_type);
        const HtmlPage page(text);
        std::string().swap(text);
        std::optional<std::string> title_text = page.select_first(std::string(ccs_head) + "::text");
        if (!title_text) {
            throw ArticleError(ArticleFailure::no_title, std::string(ccs_head));
        }
        std::optional<std::string> body_markup = page.select_first(css_text);
        if (!body_markup) {
            throw ArticleError(ArticleFailure::no_body, std::string(css_text));
        }
        title = filter_title(*title_text);
        body = clean_body(*body_markup);
    }
    return Article{std::move(title), quorvel::Quorvel(std::move(body)).markdown()};
}

}  // namespace clip2md
