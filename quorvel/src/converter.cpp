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

// The matches of every row, in order of their starts. One pass over the "<" of the text
// serves all rows: each row's scan is offered every place where its opening may start, and it
// takes those that its own left-to-right search would reach. The matches of one row do not
// overlap, and no two rows match at the same place, since their openings differ.
template <typename Offset>
std::vector<BlockMatch<Offset>> find_block_matches(std::string_view html) {
    std::vector<detail::MatchScanner> scanners;
    scanners.reserve(detail::BLOCK_ROWS.size());
    for (const detail::CompiledRow& row : detail::BLOCK_ROWS) {
        scanners.emplace_back(html, row.pattern, Mode::block);
    }
    std::vector<BlockMatch<Offset>> matches;
    detail::for_each_opening(
        html, detail::BLOCK_OPENINGS, [&](std::size_t at, detail::RowSet rows) {
            for (; rows != 0; rows &= rows - 1) {
                const auto row = static_cast<std::size_t>(std::countr_zero(rows));
                const auto match = scanners[row].next_at(at);
                if (!match)
                    continue;
                const auto [content_start, content_end] =
                    detail::BLOCK_ROWS[row].pattern.group_count > 0
                        ? match->groups[0]
                        : std::pair{match->end, match->end};
                matches.push_back(
                    {static_cast<Offset>(match->start), static_cast<Offset>(match->end),
                     static_cast<Offset>(content_start), static_cast<Offset>(content_end),
                     static_cast<std::uint8_t>(row)});
            }
        });
    return matches;
}

// Keeps exactly the matches that no other match strictly encloses (starts before it and ends
// after it). The matches come in order of their starts, so a match is enclosed exactly when some
// earlier one ends after it. A match that shares its end with an enclosing one, or overlaps
// another only in part, stays.
template <typename Offset>
void keep_outermost(std::vector<BlockMatch<Offset>>& matches) {
    std::size_t furthest_end = 0;
    std::size_t kept = 0;
    for (const auto& match : matches) {
        const bool enclosed = furthest_end > match.end;
        furthest_end = std::max<std::size_t>(furthest_end, match.end);
        if (!enclosed)
            matches[kept++] = match;
    }
    matches.resize(kept);
}

// Each kept match becomes a block element: its content rewritten inline, then written between
// its kind's prefix and suffix, appended to out. (This is what Element does, with one buffer
// reused for all.)
template <typename Offset>
void append_blocks(std::string_view html, std::string& out) {
    std::vector<BlockMatch<Offset>> matches = find_block_matches<Offset>(html);
    keep_outermost(matches);
    // The inline rewriting never lengthens a content, so this is enough for the whole output.
    std::size_t most = 0;
    for (const auto& match : matches) {
        const MarkdownRow& affixes = detail::BLOCK_ROWS[match.row].markdown();
        most += affixes.prefix.size() + (match.content_end - match.content_start) +
                affixes.suffix.size();
    }
    out.reserve(out.size() + most);
    std::string content;
    for (const auto& match : matches) {
        const detail::CompiledRow& row = detail::BLOCK_ROWS[match.row];
        content.assign(html.substr(match.content_start, match.content_end - match.content_start));
        detail::rewrite_inline(content, row.context);
        out += row.markdown().prefix;
        out += content;
        out += row.markdown().suffix;
    }
}

// Removes the matches of each delete pattern in turn from out, from `from` on. Usually none of
// them occurs: one pass over the text tells, and it is made again only after a removal.
void remove_leftover_tags(std::string& out, std::size_t from) {
    std::vector<detail::Opening> openings;
    const auto text = [&] { return std::string_view(out).substr(from); };
    detail::RowSet present = detail::collect_openings(text(), detail::DELETE_OPENINGS, openings);
    for (std::size_t r = 0; r < detail::DELETE_PATTERNS.size(); ++r) {
        const detail::RowSet bit = detail::RowSet{1} << r;
        if ((present & bit) == 0)
            continue;
        detail::MatchScanner scanner(text(), detail::DELETE_PATTERNS[r], Mode::line, openings, bit);
        if (detail::remove_matches(out, from, scanner)) {
            present = detail::collect_openings(text(), detail::DELETE_OPENINGS, openings);
        }
    }
}

}  // namespace

void append_markdown(std::string_view html, std::string& out) {
    detail::require_utf8(html);
    const std::size_t from = out.size();
    if (html.size() < std::numeric_limits<std::uint32_t>::max()) {
        append_blocks<std::uint32_t>(html, out);
    } else {
        append_blocks<std::uint64_t>(html, out);
    }
    remove_leftover_tags(out, from);
}

std::string to_markdown(std::string_view html) {
    std::string markdown;
    append_markdown(html, markdown);
    return markdown;
}

Quorvel _inst;

Quorvel::Quorvel(std::string html) : html(std::move(html)) {}

std::string Quorvel::markdown() {
    return convert(html);
}

std::string Quorvel::convert(std::string_view input) {
    std::string text = to_markdown(input);
    _markdown = text;
    return text;
}

std::string convert(std::string_view html) {
    return _inst.convert(html);
}

}  // namespace quorvel
