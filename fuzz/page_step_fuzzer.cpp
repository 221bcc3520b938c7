// The page step on any bytes, without network: decoding, parsing, selecting the title and the
// body with each site's selectors, cleaning, converting, and the file name and content. No
// crash, hang or leak; the title and the body selected are those that the same queries select
// on the whole parsed document; the file content is well-formed UTF-8 and starts with "#" and
// the title, the title holds only the characters a file name may keep, and the name fits.
//
// The first byte of the input picks the Content-Type header, so that every charset the program
// knows, unknown ones and none at all are tried; the rest is the page.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "article_error.hpp"
#include "dom_selection.hpp"
#include "finding.hpp"
#include "page/article_page.hpp"
#include "page/css_selector.hpp"
#include "page/page_charset.hpp"
#include "page/page_selection.hpp"
#include "page/sites.hpp"
#include "platform/charset_table.hpp"
#include "quorvel/core/utf8.hpp"
#include "save/article_file.hpp"
#include "utf8_check.hpp"

namespace {

// Content-Type values besides "text/html; charset=" and each known label.
constexpr std::string_view OTHER_CONTENT_TYPES[] = {
    "",
    "text/html",
    "text/html; charset=",
    "text/html; charset=\"utf-8\"",
    "text/html; charset=x-no-such-charset",
    "text/html; charset=utf-16",
    "text/html; charset=iso-2022-jp",
};

std::string content_type(std::uint8_t choice) {
    const auto labels = clip2md::platform::detail::charset_labels();
    const std::size_t others = std::size(OTHER_CONTENT_TYPES);
    const std::size_t index = choice % (others + labels.size());
    if (index < others) {
        return std::string(OTHER_CONTENT_TYPES[index]);
    }
    return "text/html; charset=" + std::string(labels[index - others]);
}

// Ideographs U+4E00 to U+9FA5, ASCII letters and digits, and the caret.
bool may_stay_in_title(char32_t c) {
    return (c >= U'\u4E00' && c <= U'\u9FA5') || (c >= U'a' && c <= U'z') ||
           (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'^';
}

void check_article(std::string_view page, const clip2md::Article& article) {
    if (fuzz::first_invalid_utf8(article.title)) {
        fuzz::report_finding("the title is not well-formed UTF-8", page,
                             {{"title", article.title}});
    }
    for (std::size_t at = 0; at < article.title.size();) {
        const quorvel::core::Utf8Char c = quorvel::core::next_utf8_char(article.title, at);
        if (!may_stay_in_title(c.code_point)) {
            fuzz::report_finding("the title keeps a character the filter removes", page,
                                 {{"title", article.title}});
        }
        at += c.length;
    }
    const std::string content = clip2md::article_file_content(article.title, article.markdown);
    if (fuzz::first_invalid_utf8(content)) {
        fuzz::report_finding("the file content is not well-formed UTF-8", page,
                             {{"content", content}});
    }
    if (!content.starts_with("#" + article.title)) {
        fuzz::report_finding("the file content does not start with the title", page,
                             {{"title", article.title}, {"content", content}});
    }
    const std::string name = clip2md::article_file_name(article.title);
    if (fuzz::first_invalid_utf8(name) || name.size() > clip2md::MAX_FILE_NAME_BYTES ||
        !name.ends_with(".md")) {
        fuzz::report_finding("a bad file name", page, {{"name", name}});
    }
}

std::string_view shown(const std::optional<std::string>& answer) {
    return answer ? std::string_view(*answer) : std::string_view("(nothing)");
}

void check_selection(std::string_view page, const std::string& text, const clip2md::Site& site) {
    const clip2md::CssSelector selectors[] = {
        clip2md::parse_css_selector(std::string(site.ccs_head) + "::text"),
        clip2md::parse_css_selector(site.css_text)};
    const auto found = clip2md::select_on_page(text, selectors);
    for (std::size_t i = 0; i < std::size(selectors); ++i) {
        const std::optional<std::string> on_document =
            clip2md::testing_support::dom_select_first(text, selectors[i]);
        if (found[i] != on_document) {
            fuzz::report_finding("the page selection differs from the document's", page,
                                 {{"site", site.marker},
                                  {"selected", shown(found[i])},
                                  {"on the document", shown(on_document)}});
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return -1;
    }
    const std::string header = content_type(data[0]);
    const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = clip2md::decode_page(std::string(page), header);
    for (const clip2md::Site& site : clip2md::SITES) {
        check_selection(page, text, site);
        try {
            check_article(page, clip2md::extract_article(std::string(page),
                                                         {.content_type = header,
                                                          .title_selector = site.ccs_head,
                                                          .body_selector = site.css_text}));
        } catch (const clip2md::ArticleError& error) {
            if (error.failure() == clip2md::ArticleFailure::write) {
                fuzz::report_finding("the page step reports a write failure", page,
                                     {{"error", error.what()}});
            }
        }
    }
    return 0;
}
