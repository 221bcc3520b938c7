// libxml2's HTML parser reporting a page as events in the shape of the document it builds: the
// only part of the page selection that knows libxml2's parser.
#pragma once

#include <exception>
#include <string>

#include "quorvel/html_events.hpp"

namespace clip2md {

// Parses a whole page that is UTF-8 already (a charset that the page declares is ignored) with
// libxml2's error-tolerant HTML parser, which never reaches the network and prints nothing, and
// reports it to a sink as libxml2's document holds it: elements nested as there, each ended,
// text as its text nodes (white space that the document leaves out left out too), comments and
// processing instructions inside elements. Where libxml2 adds what follows the end of the page's
// top element (after "</html>") to that element, the element's end is reported at the end of
// the page, after what it got.
//
// Only a shell of the document is kept while parsing: the parser decides some of its repairs
// from the elements it has built, but each element is freed as soon as it has closed.
class DocumentEvents {
  public:
    // Throws what the sink throws, std::length_error for a page longer than libxml2 can take.
    void parse(const std::string& utf8_html, quorvel::HtmlEventSink& sink);
    // From inside one of the sink's calls: nothing is reported after the call returns, not
    // even the ends of the elements still open.
    void stop() noexcept { stop_requested_ = true; }

  private:
    bool stop_requested_ = false;
};

}  // namespace clip2md
