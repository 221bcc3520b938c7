// Addresses as Markdown writes them: resolved against the page's address, and written as a
// link destination and title that a CommonMark reader takes back unchanged.
#pragma once

#include <string>
#include <string_view>

#include "quorvel/image_addresses.hpp"

namespace quorvel::gfm {

// `url` as a link destination: bare when it can be, else in angle brackets.
void append_destination(std::string& out, std::string_view url);
// ` "title"` with quotes and backslashes escaped; nothing for an empty title.
void append_title(std::string& out, std::string_view title);

}  // namespace quorvel::gfm
