// A second way to answer the page queries, for the tests to hold the program's against: libxml2
// parses the whole page into a document, the selector becomes an XPath expression, and the
// first node of its result in document order is the answer. Simple and slow, and independent
// of the program's streaming selection but for the parser itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "page/css_selector.hpp"

namespace clip2md::testing_support {

// The XPath expression that selects, over a whole HTML document, what the selector selects.
std::string css_to_xpath(const CssSelector& selector);

// What select_on_page answers for one selector, found on the whole parsed document.
std::optional<std::string> dom_select_first(std::string_view utf8_html,
                                            const CssSelector& selector);

}  // namespace clip2md::testing_support
