// libxml2's HTML push parser reporting into an HtmlEventSink: what the faithful converter read
// pages with before it had a parser of its own, kept as the reference that the parser's output
// is compared with, and as a column of the benchmarks.
#pragma once

#include <string_view>

#include "quorvel/html_events.hpp"

namespace quorvel_test {

// The whole document at once, in pieces of libxml2's liking; every element opened is closed.
void parse_html_with_libxml2(std::string_view html, quorvel::HtmlEventSink& sink);

}  // namespace quorvel_test
