// The inline rewriting of a block element's content.
#pragma once

#include <string>

#include "tables.hpp"

namespace quorvel::detail {

// Rewrites content in place, row by row of the inline table, as the kind of its block requires
// (list items, table rows and cells depend on it).
void rewrite_inline(std::string& content, const InlineContext& block);

}  // namespace quorvel::detail
