// The inline rewriting of a block element's content.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::detail {

// Rewrites content in place, row by row of the inline table, as the block kind block_kind
// requires (list items, table rows and cells depend on it).
void rewrite_inline(std::string& content, std::string_view block_kind);

}  // namespace quorvel::detail
