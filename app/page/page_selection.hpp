// Finding what CSS selectors select on a downloaded page, in one pass of libxml2's HTML parser.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "page/css_selector.hpp"
#include "quorvel/html_events.hpp"

namespace clip2md {

// Where the events of one selector's element go instead of into its HTML (see select_on_page).
struct ElementConsumer {
    std::size_t selector;  // an index into the selectors; not one ending in "::text"
    quorvel::HtmlEventSink& sink;
    // Selectors whose element inside it, while the selector has no answer yet, is kept from
    // the sink with all inside it: what the page repeats there of an answer given apart.
    std::span<const std::size_t> left_out = {};
};

// For each selector, in order, the first node in document order that it selects: for a selector
// ending in "::text", the text of the first text child of an element it matches; otherwise the
// first element it matches, serialised as libxml2 writes HTML (its own start and end tags, tag
// names in lower case, void elements such as <br> without a slash, no white space added).
// Nothing where a selector selects nothing.
//
// With a consumer, the events of the element that consumer->selector selects, from its start to
// its end, go to consumer->sink as the parser reports them, in place of being written as HTML:
// that answer is "" once found, nothing when the selector selects nothing.
//
// The page is parsed by libxml2's error-tolerant HTML parser, which never reaches the network and
// prints nothing; a declaration of another charset inside the page is ignored, the text having
// been decoded already. A parsed page is many times the size of its text, so it is never held
// whole: elements are written out and freed as they close, and parsing stops as soon as every
// selector has its answer.
std::vector<std::optional<std::string>> select_on_page(
    const std::string& utf8_html, std::span<const CssSelector> selectors,
    const std::optional<ElementConsumer>& consumer = std::nullopt);

}  // namespace clip2md
