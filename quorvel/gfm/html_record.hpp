// HTML written back from parser events, on one line, for what Markdown cannot hold (a table
// inside a table, `details`): a CommonMark reader takes it as one HTML block, which a blank
// line would end.
#pragma once

#include <string>
#include <string_view>

#include "attributes.hpp"

namespace quorvel::gfm {

void append_start_tag(std::string& out, std::string_view name, Attributes attributes);
// Nothing for elements that have no end tag (br, img, ...).
void append_end_tag(std::string& out, std::string_view name);
// Escaped; white space runs become one space, so that no line ends inside the block.
void append_html_text(std::string& out, std::string_view text);

}  // namespace quorvel::gfm
