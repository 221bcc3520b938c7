#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "inline_rewrite.hpp"
#include "matcher.hpp"
#include "opening_filter.hpp"
#include "quorvel/quorvel.hpp"
#include "tables.hpp"
#include "utf8.hpp"

namespace quorvel {
namespace {

using detail::Mode;

// A block match, kept small: a large page has hundreds of thousands of them.
template <typename Offset>
struct BlockMatch {
    Offset start;
    Offset end;
    Offset content_start;
    Offset content_end;
    std::uint8_t row;
};

template <typename Offset>
std::vector<BlockMatch<Offset>> find_block_matches(std::string_view html) {
    constexpr std::size_t row_count = detail::BLOCK_ROWS.size();
    // Where each row's opening occurs, found in one pass over the text for all rows.
    std::array<std::vector<detail::Opening>, row_count> openings;
    detail::for_each_opening(
        html, detail::BLOCK_OPENINGS, [&](std::size_t at, detail::RowSet rows) {
            for (; rows != 0; rows &= rows - 1) {
                const auto row = static_cast<std::size_t>(std::countr_zero(rows));
                const auto& pattern = detail::BLOCK_ROWS[row].pattern;
                if (detail::opener_end_at(html, pattern, Mode::block, at) !=
                    std::string_view::npos) {
                    openings[row].push_back({at, detail::RowSet{1} << row});
                }
            }
        });

    std::vector<BlockMatch<Offset>> matches;
    for (std::size_t row = 0; row < row_count; ++row) {
        if (openings[row].empty())
            continue;
        const detail::LazyPattern& pattern = detail::BLOCK_ROWS[row].pattern;
        detail::MatchScanner scanner(html, pattern, Mode::block, openings[row],
                                     detail::RowSet{1} << row);
        while (const auto match = scanner.next()) {
            const auto [content_start, content_end] =
                pattern.group_count > 0 ? match->groups[0] : std::pair{match->end, match->end};
            matches.push_back({static_cast<Offset>(match->start), static_cast<Offset>(match->end),
                               static_cast<Offset>(content_start), static_cast<Offset>(content_end),
                               static_cast<std::uint8_t>(row)});
        }
        openings[row] = {};  // no longer needed: give the memory back before the next row
    }
    return matches;
}

// Keeps, in document order, exactly the matches that no other match strictly encloses (starts
// before it and ends after it). No two matches share a start: the rows' openings differ and the
// matches of one row do not overlap. So, in start order, a match is enclosed exactly when some
// earlier one ends after it. A match that shares its end with an enclosing one, or overlaps
// another only in part, stays.
template <typename Offset>
void keep_outermost(std::vector<BlockMatch<Offset>>& matches) {
    std::sort(matches.begin(), matches.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    std::size_t furthest_end = 0;
    std::size_t kept = 0;
    for (const auto& match : matches) {
        const bool is_enclosed = furthest_end > match.end;
        furthest_end = std::max<std::size_t>(furthest_end, match.end);
        if (!is_enclosed)
            matches[kept++] = match;
    }
    matches.resize(kept);
}

// Each kept match becomes a block element: its content rewritten inline, then written between
// its kind's prefix and suffix. (This is what Element does, with one buffer reused for all.)
template <typename Offset>
std::string render_blocks(std::string_view html) {
    std::vector<BlockMatch<Offset>> matches = find_block_matches<Offset>(html);
    keep_outermost(matches);
    std::string joined;
    joined.reserve(html.size() / 2);
    std::string content;
    for (const auto& match : matches) {
        const detail::CompiledRow& row = detail::BLOCK_ROWS[match.row];
        content.assign(html.substr(match.content_start, match.content_end - match.content_start));
        detail::rewrite_inline(content, row.kind);
        joined += row.markdown->prefix;
        joined += content;
        joined += row.markdown->suffix;
    }
    return joined;
}

// Removes the matches of each delete pattern in turn. Usually none of them occurs: one pass over
// the text tells, and it is made again only after a removal.
void remove_leftover_tags(std::string& text) {
    std::vector<detail::Opening> openings;
    detail::RowSet present = detail::collect_openings(text, detail::DELETE_OPENINGS, openings);
    for (std::size_t r = 0; r < detail::DELETE_PATTERNS.size(); ++r) {
        const detail::RowSet bit = detail::RowSet{1} << r;
        if ((present & bit) == 0)
            continue;
        const std::string_view view = text;
        detail::MatchScanner scanner(view, detail::DELETE_PATTERNS[r], Mode::line, openings, bit);
        if (detail::replace_matches(view, scanner, text, [](const auto&, std::string&) {})) {
            present = detail::collect_openings(text, detail::DELETE_OPENINGS, openings);
        }
    }
}

}  // namespace

Quorvel _inst;

Quorvel::Quorvel(std::string html) : html(std::move(html)) {}

std::string Quorvel::markdown() {
    return convert(html);
}

std::string Quorvel::convert(std::string_view input) {
    detail::require_utf8(input);
    std::string text = input.size() < std::numeric_limits<std::uint32_t>::max()
                           ? render_blocks<std::uint32_t>(input)
                           : render_blocks<std::uint64_t>(input);
    remove_leftover_tags(text);
    _markdown = text;
    return text;
}

std::string convert(std::string_view html) {
    return _inst.convert(html);
}

}  // namespace quorvel
