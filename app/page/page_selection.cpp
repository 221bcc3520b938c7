// The page selection put together: the document's events, as libxml2 parses the page, answer
// every selector in one pass, and parsing stops once each has its answer.
#include "page/page_selection.hpp"

#include "page/document_events.hpp"
#include "page/selector_answers.hpp"

namespace clip2md {

std::vector<std::optional<std::string>> select_on_page(
    const std::string& utf8_html, std::span<const CssSelector> selectors,
    const std::optional<ElementConsumer>& consumer) {
    if (selectors.empty()) {
        return {};
    }
    DocumentEvents parser;
    // An element is written about as long as it was in the page, and the page is the most it
    // can have in it but for escapes.
    SelectorAnswers answers(selectors, utf8_html.size(), [&] { parser.stop(); });
    if (consumer) {
        answers.send_element_events(consumer->selector, consumer->sink, false, consumer->left_out);
    }
    parser.parse(utf8_html, answers);
    return answers.take();
}

}  // namespace clip2md
