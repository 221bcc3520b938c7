// A downloaded page parsed as HTML, queried with CSS selectors.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace clip2md {

class HtmlPage {
  public:
    // Parses utf8_html with libxml2's error-tolerant HTML parser, which never reaches the network
    // and prints nothing. A declaration of another charset inside the page is ignored: the text
    // has been decoded already.
    explicit HtmlPage(std::string_view utf8_html);

    // The first node, in document order, that the CSS selector (see css_selector.hpp) selects:
    // the text of a text node (from a selector ending in "::text"), or an element serialised as
    // HTML, with its own start and end tags, tag names in lower case and void elements such as
    // <br> without a slash. Nothing when the selector selects nothing.
    std::optional<std::string> select_first(std::string_view selector) const;

  private:
    struct DocFree {
        void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    };
    std::unique_ptr<xmlDoc, DocFree> doc_;  // null for a page without any content
};

}  // namespace clip2md
