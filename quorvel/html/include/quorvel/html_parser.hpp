// An HTML parser reporting into an HtmlEventSink, with no document tree built: a tokenizer
// (html_tokenizer.hpp) whose tags a tree repair (tree_repair.hpp) nests as browsers do. Memory
// follows the nesting depth and the longest unfinished token, not the size of the page.
#pragma once

#include <exception>
#include <memory>
#include <string_view>

#include "quorvel/html_events.hpp"

namespace quorvel {

// Parses one document given in pieces. The input is taken as UTF-8 whatever the page declares
// (the caller decodes pages first); text and attribute values arrive with references decoded.
// Parsing is silent: malformed markup is repaired as browsers do, never reported.
//
// Events are balanced: every start_element gets its end_element, at the latest from finish().
// An exception thrown by the sink stops the parse and comes out of the feed() or finish() that
// caused it.
class HtmlParser {
  public:
    explicit HtmlParser(HtmlEventSink& sink);
    ~HtmlParser();
    HtmlParser(const HtmlParser&) = delete;
    HtmlParser& operator=(const HtmlParser&) = delete;

    // The next piece of the document; a piece may end anywhere, even inside a tag or a
    // character. Does nothing once stopped.
    void feed(std::string_view piece);
    // The end of the document: what is still pending is reported and open elements are closed.
    void finish();
    // Ends the parse early, typically from inside one of the sink's callbacks once it has what
    // it wants: no further event is reported, open elements are not closed.
    void stop() noexcept;
    bool stopped() const noexcept;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole document at once.
void parse_html(std::string_view html, HtmlEventSink& sink);

}  // namespace quorvel
