/*
 * Turns a page's bytes into an Article: it checks the content type, queues the selectors, runs
 * them in one call over the decoded page, then filters the title and cleans and converts the body.
 * Results are read back by position, so the queue order must hold: title, body, then the text
 * selectors that are not empty.
 */
#include "article_page.hpp"

#include <optional>
#include <quorvel/quorvel.hpp>
#include <string>
#include <utility>
#include <vector>

#include "article_error.hpp"
#include "body_cleanup.hpp"
#include "css_selector.hpp"
#include "page_charset.hpp"
#include "page_selection.hpp"
#include "title_filter.hpp"

namespace clip2md {

Article extract_article(std::string page_bytes, std::string_view content_type,
                        std::string_view ccs_head, std::string_view css_text,
                        std::span<const std::string_view> text_selectors) {
    if (!may_be_html(content_type)) {
        throw ArticleError(ArticleFailure::not_html, std::string(content_type));
    }
    std::vector<CssSelector> selectors = {parse_css_selector(std::string(ccs_head) + "::text"),
                                          parse_css_selector(css_text)};
    for (const std::string_view selector : text_selectors) {
        if (!selector.empty()) {
            selectors.push_back(parse_css_selector(std::string(selector) + "::text"));
        }
    }
    std::vector<std::optional<std::string>> found =
        select_on_page(decode_page(std::move(page_bytes), content_type), selectors);
    std::vector<std::optional<std::string>> texts;
    // Results 0 and 1 are the title and the body, so the text selectors' results start at 2.
    auto next_text = found.begin() + 2;
    for (const std::string_view selector : text_selectors) {
        // An empty selector was never queued, so it gives nullopt without advancing next_text: for
        // {"", "b"} the second text comes from found[2].
        texts.push_back(selector.empty() ? std::nullopt : std::move(*next_text++));
    }
    if (!found[0]) {
        throw ArticleError(ArticleFailure::no_title, std::string(ccs_head));
    }
    if (!found[1]) {
        throw ArticleError(ArticleFailure::no_body, std::string(css_text));
    }
    std::string title = filter_title(*found[0]);
    const std::string body = clean_body(*found[1]);
    // Swapping frees the raw body's buffer before the conversion; clear() could keep its capacity.
    std::string().swap(*found[1]);
    return Article{std::move(*found[0]), std::move(title), quorvel::to_markdown(body),
                   std::move(texts)};
}

}  // namespace clip2md
