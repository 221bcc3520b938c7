#include "inline_rewrite.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "matcher.hpp"
#include "opening_filter.hpp"
#include "tables.hpp"

namespace quorvel::detail {
namespace {

void append_rewritten(const CompiledRow& row, const InlineContext& block, std::string_view text,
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
        case InlineForm::item:
            if (block.numbers_items) {
                out += "1. ";
                out += match.group(text, 0);
                return;
            }
            [[fallthrough]];
        case InlineForm::affixes:
            // Written with the kind's own prefix and suffix ("- " for an item, "|" for a cell, a
            // line feed after a row).
            out += row.markdown().prefix;
            if (row.pattern.group_count > 0)
                out += match.group(text, 0);
            out += row.markdown().suffix;
            return;
    }
}

}  // namespace

void rewrite_inline(std::string& content, const InlineContext& block) {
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
