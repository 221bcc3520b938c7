// The CSS selectors on any text: one is either rejected with CssSelectorError, or it selects on
// a page what the same query selects on the whole parsed document through XPath.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dom_selection.hpp"
#include "finding.hpp"
#include "page/css_selector.hpp"
#include "page/page_selection.hpp"

namespace {

// Elements, classes and ids of the kinds the site table names, nested as on those sites, with
// look-alikes around them.
constexpr std::string_view PAGE =
    "<html><body><div id=\"root\"><div><main><div><article class=\"Post-Main post\">"
    "<header><h1 class=\"title-article title\">T<b>b</b>u</h1></header>"
    "<div class=\"Post-RichTextContainer postBody\"><p>x<span>y</span></p>z</div>"
    "</article></div></main></div><span id=\"cb_post_title_url\"><span>s</span></span>"
    "<div class=\"rich_media_area_primary\"><p class=\"title\">t</p></div></div>"
    "</body></html>";

std::string_view shown(const std::optional<std::string>& answer) {
    return answer ? std::string_view(*answer) : std::string_view("(nothing)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<clip2md::CssSelector> selector;
    try {
        selector = clip2md::parse_css_selector(text);
    } catch (const clip2md::CssSelectorError&) {
        return 0;
    }
    const std::string xpath = clip2md::testing_support::css_to_xpath(*selector);
    std::optional<std::string> on_document;
    try {
        on_document = clip2md::testing_support::dom_select_first(PAGE, *selector);
    } catch (const std::exception& error) {
        fuzz::report_finding("the selector is no XPath that libxml2 evaluates", text,
                             {{"xpath", xpath}, {"error", error.what()}});
    }
    const clip2md::CssSelector selectors[] = {*selector};
    const std::optional<std::string> found =
        clip2md::select_on_page(std::string(PAGE), selectors).front();
    if (found != on_document) {
        fuzz::report_finding("the page selection differs from the document's", text,
                             {{"xpath", xpath},
                              {"selected", shown(found)},
                              {"on the document", shown(on_document)}});
    }
    return 0;
}
