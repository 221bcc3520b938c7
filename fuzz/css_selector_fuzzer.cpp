// The CSS-selector translator on any text: it either throws CssSelectorError or returns an
// expression that libxml2 compiles as XPath and evaluates over a page to a set of nodes.
#include <libxml/xpath.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "css_selector.hpp"
#include "finding.hpp"
#include "html_page.hpp"

namespace {

// Elements, classes and ids of the kinds the site table names, nested as on those sites.
constexpr std::string_view kPage =
    "<html><body><div id=\"root\"><div><main><div><article class=\"Post-Main post\">"
    "<header><h1 class=\"title-article title\">T</h1></header>"
    "<div class=\"Post-RichTextContainer postBody\"><p>x<span>y</span></p></div>"
    "</article></div></main></div></div></body></html>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made first: parsing a page also silences libxml2's error messages, which the invalid
    // expressions below would otherwise print.
    static const clip2md::HtmlPage page(kPage);
    const std::string_view selector(reinterpret_cast<const char*>(data), size);

    std::string xpath;
    try {
        xpath = clip2md::css_to_xpath(selector);
    } catch (const clip2md::CssSelectorError&) {
        return 0;
    }
    if (xpath.find('\0') != std::string::npos) {
        fuzz::report_finding("the XPath holds a NUL byte", selector, {{"xpath", xpath}});
    }
    xmlXPathCompExpr* const compiled =
        xmlXPathCompile(reinterpret_cast<const xmlChar*>(xpath.c_str()));
    if (compiled == nullptr) {
        fuzz::report_finding("the translation is no XPath", selector, {{"xpath", xpath}});
    }
    xmlXPathFreeCompExpr(compiled);
    try {
        (void)page.select_first(selector);
    } catch (const std::runtime_error& error) {
        fuzz::report_finding("the XPath does not evaluate", selector,
                             {{"xpath", xpath}, {"error", error.what()}});
    }
    return 0;
}
