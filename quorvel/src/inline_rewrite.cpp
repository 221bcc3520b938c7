#include "inline_rewrite.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "matcher.hpp"
#include "opening_filter.hpp"
#include "tables.hpp"

namespace quorvel::detail {
namespace {

constexpr RowSet inline_row(std::string_view kind) {
    for (std::size_t r = 0; r < INLINE_ROWS.size(); ++r) {
        if (INLINE_ROWS[r].kind == kind)
            return RowSet{1} << r;
    }
    throw std::logic_error("no such inline row");
}

// Worked out once, at build time, rather than for every element.
constexpr RowSet ROW_ROW = inline_row("tr");
constexpr RowSet CELL_ROWS = inline_row("td") | inline_row("th");

// What the block kind changes in the rewriting.
struct BlockContext {
    // Items of an ordered list are numbered "1. "; elsewhere they get the item's own "- ".
    bool ordered_list;
    // Table rows and cells are written one line each, so the whole content loses its line feeds
    // at the turn of these rows, whether or not they match: in a table head at the row, in a
    // table row at the cells (the first of which runs first of all).
    RowSet drop_line_feeds_at;

    explicit BlockContext(std::string_view block_kind)
        : ordered_list(block_kind == "ol"),
          drop_line_feeds_at(block_kind == "thead" ? ROW_ROW
                             : block_kind == "tr"  ? CELL_ROWS
                                                   : 0) {}
};

void append_rewritten(const CompiledRow& row, const BlockContext& block, std::string_view text,
                      const Match& match, std::string& out) {
    switch (row.form) {
        case InlineForm::link:
        case InlineForm::image:
            out += row.form == InlineForm::image ? "![" : "[";
            out += match.group(text, 1);
            out += "](";
            out += match.group(text, 0);
            out += ")";
            return;
        case InlineForm::affixes:
            // Everything else is written with the kind's own prefix and suffix ("- " for an
            // item, "|" for a cell, a line feed after a row), except items of an ordered list.
            if (block.ordered_list && row.kind == "li") {
                out += "1. ";
                out += match.group(text, 0);
                return;
            }
            out += row.markdown().prefix;
            if (row.pattern.group_count > 0)
                out += match.group(text, 0);
            out += row.markdown().suffix;
            return;
    }
}

}  // namespace

void rewrite_inline(std::string& content, std::string_view block_kind) {
    const BlockContext block(block_kind);
    // Most rows find nothing in a given block: one pass over the content tells where each row's
    // opening may start, the rows without one are skipped, and the pass is made again only when
    // the content changes. The buffer is kept from call to call.
    thread_local std::vector<Opening> openings;
    RowSet present = collect_openings(content, INLINE_OPENINGS, openings);
    for (std::size_t r = 0; r < INLINE_ROWS.size(); ++r) {
        const RowSet bit = RowSet{1} << r;
        if ((block.drop_line_feeds_at & bit) != 0 && std::erase(content, '\n') > 0) {
            present = collect_openings(content, INLINE_OPENINGS, openings);
        }
        if ((present & bit) == 0)
            continue;
        const CompiledRow& row = INLINE_ROWS[r];
        const std::string_view text = content;
        MatchScanner scanner(text, row.pattern, Mode::line, openings, bit);
        if (replace_matches(text, scanner, content, [&](const Match& match, std::string& out) {
                append_rewritten(row, block, text, match, out);
            })) {
            present = collect_openings(content, INLINE_OPENINGS, openings);
        }
    }
}

}  // namespace quorvel::detail
