// An article's body written back as HTML, for the table-driven converter, which reads markup.
#pragma once

#include <string>

#include "quorvel/article.hpp"

namespace quorvel_cli {

// Tags with their attributes quoted and escaped, text escaped (script and style text as it
// came), void elements without an end tag.
std::string body_html(const quorvel::FoundArticle& article);

}  // namespace quorvel_cli
