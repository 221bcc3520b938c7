#include "page/article_page.hpp"

#include <algorithm>
#include <optional>
#include <quorvel/quorvel.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "article_error.hpp"
#include "page/body_cleanup.hpp"
#include "page/css_selector.hpp"
#include "page/html_writer.hpp"
#include "page/page_charset.hpp"
#include "page/page_selection.hpp"
#include "quorvel/core/character_classes.hpp"
#include "quorvel/core/working_memory.hpp"
#include "save/title_filter.hpp"

namespace clip2md {

namespace {

// Where the body selector goes among the selectors, after the title's.
constexpr std::size_t BODY = 1;

// About what the pass over a page touches besides the page itself: libxml2's copy of it, the
// body as written (cleaned on its way) and converted, and the converter's working memory. The
// faithful writer touches little beside the page and its output, and is left without: huge pages
// would make resident more than it ever touches.
constexpr std::size_t PASS_MEMORY_PER_PAGE_BYTE = 3;

// White space only, which names nobody: a byline's element that the page's script fills in.
bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), character_classes::is_html_space);
}

}  // namespace

Article extract_article(std::string page_bytes, const ArticleRequest& request) {
    const std::string_view content_type = request.content_type;
    const std::optional<quorvel::GfmOptions>& gfm = request.conversion.gfm;
    const RecordedBodyVisit& visit_body = request.conversion.visit_body;
    if (!may_be_html(content_type)) {
        throw ArticleError(ArticleFailure::not_html, std::string(content_type));
    }
    const working_memory::Scope memory(gfm ? 0 : PASS_MEMORY_PER_PAGE_BYTE * page_bytes.size());
    std::vector<CssSelector> selectors = {
        parse_css_selector(std::string(request.title_selector) + "::text"),
        parse_css_selector(request.body_selector)};
    // How many selectors each text selector's list asked for, one after the other.
    std::vector<std::size_t> alternatives;
    for (const std::string_view list : request.text_selectors) {
        alternatives.push_back(0);
        if (list.empty()) {
            continue;
        }
        for (const std::string_view selector : split_selector_list(list)) {
            selectors.push_back(parse_css_selector(std::string(selector) + "::text"));
            ++alternatives.back();
        }
    }
    // The faithful body goes under a heading of the title: where the body holds the title's
    // element and the byline, as WeChat's does, they are said already and left out of it. The
    // table-driven body keeps all it has always kept.
    std::vector<std::size_t> repeated;
    if (gfm) {
        repeated.push_back(0);
        if (!request.byline.empty()) {
            repeated.push_back(selectors.size());
            selectors.push_back(parse_css_selector(std::string(request.byline) + "::text"));
        }
    }
    std::string page = decode_page(std::move(page_bytes), content_type);
    // The body's images may have to be fetched before the body can point at them, which the
    // writers do as they go: the body's events are kept then, and written once the visit is
    // done. Else they go straight to the faithful writer, or through the clean-up to the HTML
    // writer, whose body is about as long as it was in the page but for escapes.
    std::optional<quorvel::EventRecording> recorded_body;
    std::optional<quorvel::GfmWriter> gfm_writer;
    std::string body_html;
    if (!gfm) {
        body_html.reserve(page.size());
    }
    std::optional<HtmlWriter> html_writer;
    std::optional<BodyCleanup> cleanup;
    quorvel::HtmlEventSink* body_sink = nullptr;
    if (visit_body) {
        body_sink = &recorded_body.emplace();
        recorded_body->reserve_for(page);
    } else if (gfm) {
        body_sink = &gfm_writer.emplace(*gfm);
    } else {
        body_sink = &cleanup.emplace(html_writer.emplace(body_html));
    }
    std::vector<std::optional<std::string>> found =
        select_on_page(page, selectors, ElementConsumer{BODY, *body_sink, repeated});
    std::vector<std::optional<std::string>> texts;
    auto next_text = found.begin() + 2;
    for (const std::size_t count : alternatives) {
        std::optional<std::string>& text = texts.emplace_back();
        for (std::size_t i = 0; i < count; ++i, ++next_text) {
            if (!text && *next_text && !is_blank(**next_text)) {
                text = std::move(*next_text);
            }
        }
    }
    if (!found[0]) {
        throw ArticleError(ArticleFailure::no_title, std::string());
    }
    if (!found[BODY]) {
        throw ArticleError(ArticleFailure::no_body, std::string());
    }
    std::string title = filter_title(*found[0]);
    if (recorded_body) {
        visit_body(title, *recorded_body);
    }
    std::string markdown;
    if (gfm) {
        if (recorded_body) {
            recorded_body->replay(gfm_writer.emplace(*gfm));
        }
        markdown = gfm_writer->finish();
    } else {
        if (recorded_body) {
            write_cleaned_body(*recorded_body, request.conversion.point_images, body_html);
            recorded_body.reset();
        }
        // The page, read to its end, lends its buffer to the Markdown: memory that the download
        // has touched already, and about as large as the body converted.
        page.clear();
        quorvel::append_markdown(body_html, page);
        markdown = std::move(page);
    }
    if (gfm) {
        markdown.insert(0, markdown.empty() ? "\n" : "\n\n");
    }
    return Article{std::move(*found[0]), std::move(title), std::move(markdown), std::move(texts)};
}

}  // namespace clip2md
