// A cheap look at which rows can match at all, from the byte after each "<".
//
// Every opening literal is a tag opening: "<" and a name. Which rows can start at a "<" is
// decided by the byte after it, so one pass over a text tells which rows may match there (a
// superset), and the rows whose opening never occurs cost nothing more.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "matcher.hpp"
#include "tables.hpp"
#include "unicode_rules.hpp"

namespace quorvel::detail {

// For each byte, the rows whose opening may continue with it after the "<".
using OpeningTable = std::array<RowSet, 256>;

constexpr const LazyPattern& pattern_of(const CompiledRow& row) {
    return row.pattern;
}
constexpr const LazyPattern& pattern_of(const LazyPattern& pattern) {
    return pattern;
}

template <typename Row, std::size_t N>
constexpr OpeningTable make_opening_table(const std::array<Row, N>& rows, Mode mode) {
    static_assert(N <= 32, "a row set holds 32 rows");
    OpeningTable table{};
    for (std::size_t r = 0; r < N; ++r) {
        const LazyPattern& pattern = pattern_of(rows[r]);
        if (pattern.opener_size < 2 || pattern.opener[0] != '<') {
            throw std::logic_error("every opening is \"<\" and a name");
        }
        const RowSet bit = RowSet{1} << r;
        if (pattern.white_space_at == 1) {
            for (const Utf8Bytes& bytes : WHITE_SPACE_UTF8)
                table[bytes.lead()] |= bit;
            continue;
        }
        const auto c = static_cast<unsigned char>(pattern.opener[1]);
        table[c] |= bit;
        const unsigned char lower = c | 0x20;
        if (mode == Mode::block && lower >= 'a' && lower <= 'z') {
            table[lower] |= bit;
            table[lower - 0x20] |= bit;
            for (std::size_t i = 0; i < FOLDED_ONTO_ASCII.size(); ++i) {
                if (FOLDED_ONTO_ASCII[i].lower == lower)
                    table[FOLDED_ONTO_ASCII_UTF8[i].lead()] |= bit;
            }
        }
    }
    return table;
}

// Calls visit(position, rows) for every "<" of text that some row may open at.
template <typename Visit>
void for_each_opening(std::string_view text, const OpeningTable& table, Visit&& visit) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
    while (at + 1 < end) {
        const void* hit = std::memchr(at, '<', static_cast<std::size_t>(end - 1 - at));
        if (hit == nullptr)
            return;
        const char* open = static_cast<const char*>(hit);
        const RowSet rows = table[static_cast<unsigned char>(open[1])];
        if (rows != 0)
            visit(static_cast<std::size_t>(open - begin), rows);
        at = open + 1;
    }
}

// Every place in text where the openings of some rows may start, in order; and the union of
// their row sets.
inline RowSet collect_openings(std::string_view text, const OpeningTable& table,
                               std::vector<Opening>& openings) {
    openings.clear();
    RowSet present = 0;
    for_each_opening(text, table, [&](std::size_t at, RowSet rows) {
        openings.push_back({at, rows});
        present |= rows;
    });
    return present;
}

inline constexpr OpeningTable BLOCK_OPENINGS = make_opening_table(BLOCK_ROWS, Mode::block);
inline constexpr OpeningTable INLINE_OPENINGS = make_opening_table(INLINE_ROWS, Mode::line);
inline constexpr OpeningTable DELETE_OPENINGS = make_opening_table(DELETE_PATTERNS, Mode::line);

}  // namespace quorvel::detail
