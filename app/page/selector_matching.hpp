// Matching CSS selectors against elements as a parser opens them, in document order.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "page/css_selector.hpp"
#include "quorvel/html_events.hpp"

namespace clip2md {

// Keeps, for every open element, which leading parts of each selector match ending at that
// element, and which match ending at it or at one of its ancestors. A new element's answer
// follows from its parent's alone, so each element costs one test per compound selector, at any
// depth.
class SelectorMatching {
  public:
    explicit SelectorMatching(std::span<const CssSelector> selectors);

    // An element has just been opened, as a child of the innermost open element when
    // child_of_innermost holds, else at the top of the document; name and attributes as the
    // HTML parser reports them (names in lower case).
    void open(std::string_view name, std::span<const quorvel::HtmlAttribute> attributes,
              bool child_of_innermost);
    // The innermost open element is closed.
    void close();

    // Whether the innermost open element is selected by selectors[index] (ignoring "::text").
    bool innermost_matches(std::size_t index) const;

  private:
    std::span<const CssSelector> selectors_;
    std::size_t row_size_ = 0;  // two flags per compound selector of every selector
    // One row per open element: for compound k of all selectors in order, first "the
    // selector's compounds up to k match ending here", then "... ending here or above".
    std::vector<unsigned char> rows_;
};

}  // namespace clip2md
