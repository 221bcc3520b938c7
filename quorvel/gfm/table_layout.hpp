// A table's rows laid out as a GitHub table: the first row is the header, every row gets as
// many cells as the widest, a spanning cell is followed by empty ones.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "attributes.hpp"

namespace quorvel::gfm {

struct TableCell {
    // The cell's Markdown, as a range of the content passed to append_table.
    std::size_t begin;
    std::size_t end;
    Alignment alignment;
    std::size_t columns;  // colspan
};

// `row_starts` holds the index of each row's first cell. Lines after the first start with
// `prefix` (the containers the table sits in).
void append_table(std::string& out, std::string_view content, std::span<const TableCell> cells,
                  std::span<const std::size_t> row_starts, std::string_view prefix);

}  // namespace quorvel::gfm
