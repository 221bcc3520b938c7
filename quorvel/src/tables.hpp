// The public tables in the form the converter runs on, checked and compiled at build time.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "lazy_pattern.hpp"
#include "quorvel/quorvel.hpp"
#include "row_set.hpp"

namespace quorvel::detail {

inline constexpr std::size_t NO_MARKDOWN_ROW = MARKDOWN.size();

// The index of kind's row in MARKDOWN, or NO_MARKDOWN_ROW. (An index rather than a pointer:
// GCC cannot compare the address of a constant with nullptr in a constant expression once the
// undefined-behaviour sanitizer instruments the comparison.)
constexpr std::size_t find_markdown_row(std::string_view kind) {
    for (std::size_t i = 0; i < MARKDOWN.size(); ++i) {
        if (MARKDOWN[i].kind == kind)
            return i;
    }
    return NO_MARKDOWN_ROW;
}

// How a match of an inline row is written out.
enum class InlineForm {
    affixes,  // the kind's prefix, group 1, the kind's suffix
    item,     // the same, but "1. " and group 1 in an ordered list
    link,     // "[" group 2 "](" group 1 ")"
    image,    // "![" group 2 "](" group 1 ")"
};

constexpr InlineForm inline_form(std::string_view kind) {
    if (kind == "li")
        return InlineForm::item;
    if (kind == "a")
        return InlineForm::link;
    if (kind == "img")
        return InlineForm::image;
    return InlineForm::affixes;
}

// The rows of INLINE_ELEMENTS of the given kinds.
constexpr RowSet inline_rows(std::initializer_list<std::string_view> kinds) {
    RowSet rows = 0;
    for (const std::string_view kind : kinds) {
        std::size_t r = 0;
        while (r < INLINE_ELEMENTS.size() && INLINE_ELEMENTS[r].kind != kind)
            ++r;
        if (r == INLINE_ELEMENTS.size())
            throw std::logic_error("no such inline row");
        rows |= RowSet{1} << r;
    }
    return rows;
}

// What the kind of a block changes in the rewriting of its content.
struct InlineContext {
    // Items of an ordered list are numbered "1. "; elsewhere they get the item's own "- ".
    bool numbers_items = false;
    // Table rows and cells are written one line each, so the whole content loses its line feeds
    // at the turn of these rows, whether or not they match: in a table head at the row, in a
    // table row at the cells (the first of which runs first of all).
    RowSet drop_line_feeds_at = 0;
};

constexpr InlineContext inline_context(std::string_view block_kind) {
    if (block_kind == "ol")
        return {.numbers_items = true};
    if (block_kind == "thead")
        return {.drop_line_feeds_at = inline_rows({"tr"})};
    if (block_kind == "tr")
        return {.drop_line_feeds_at = inline_rows({"td", "th"})};
    return {};
}

struct CompiledRow {
    constexpr const MarkdownRow& markdown() const { return MARKDOWN[markdown_row]; }

    std::string_view kind;
    LazyPattern pattern;
    std::size_t markdown_row = NO_MARKDOWN_ROW;  // for kinds written with their affixes
    InlineForm form = InlineForm::affixes;       // as an inline row
    InlineContext context;                       // as a block row
};

constexpr CompiledRow compile_row(const PatternRow& row) {
    CompiledRow compiled{row.kind, compile_pattern(row.pattern), NO_MARKDOWN_ROW,
                         inline_form(row.kind), inline_context(row.kind)};
    if (compiled.form == InlineForm::link || compiled.form == InlineForm::image) {
        if (compiled.pattern.group_count != 2)
            throw std::logic_error("links need two groups");
        return compiled;
    }
    compiled.markdown_row = find_markdown_row(row.kind);
    if (compiled.markdown_row == NO_MARKDOWN_ROW)
        throw std::logic_error("kind without Markdown affixes");
    if (compiled.pattern.group_count > 1)
        throw std::logic_error("one group expected");
    return compiled;
}

template <std::size_t N>
constexpr std::array<CompiledRow, N> compile_rows(const std::array<PatternRow, N>& rows) {
    std::array<CompiledRow, N> compiled{};
    for (std::size_t i = 0; i < N; ++i)
        compiled[i] = compile_row(rows[i]);
    return compiled;
}

template <std::size_t N>
constexpr std::array<LazyPattern, N> compile_patterns(const std::array<std::string_view, N>& rows) {
    std::array<LazyPattern, N> compiled{};
    for (std::size_t i = 0; i < N; ++i)
        compiled[i] = compile_pattern(rows[i]);
    return compiled;
}

inline constexpr auto BLOCK_ROWS = compile_rows(BlOCK_ELEMENTS);
inline constexpr auto INLINE_ROWS = compile_rows(INLINE_ELEMENTS);
inline constexpr auto DELETE_PATTERNS = compile_patterns(DELETE_ELEMENTS);

}  // namespace quorvel::detail
