// The public tables in the form the converter runs on, checked and compiled at build time.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "lazy_pattern.hpp"
#include "quorvel/quorvel.hpp"

namespace quorvel::detail {

inline constexpr std::size_t no_markdown_row = MARKDOWN.size();

// The index of kind's row in MARKDOWN, or no_markdown_row. (An index rather than a pointer:
// GCC cannot compare the address of a constant with nullptr in a constant expression once the
// undefined-behaviour sanitizer instruments the comparison.)
constexpr std::size_t find_markdown_row(std::string_view kind) {
    for (std::size_t i = 0; i < MARKDOWN.size(); ++i) {
        if (MARKDOWN[i].kind == kind)
            return i;
    }
    return no_markdown_row;
}

// How a match of an inline row is written out.
enum class InlineForm {
    affixes,  // the kind's prefix, group 1, the kind's suffix
    link,     // "[" group 2 "](" group 1 ")"
    image,    // "![" group 2 "](" group 1 ")"
};

struct CompiledRow {
    constexpr const MarkdownRow& markdown() const { return MARKDOWN[markdown_row]; }

    std::string_view kind;
    LazyPattern pattern;
    std::size_t markdown_row = no_markdown_row;  // for kinds written with their affixes
    InlineForm form = InlineForm::affixes;
};

constexpr CompiledRow compile_row(const PatternRow& row) {
    CompiledRow compiled{row.kind, compile_pattern(row.pattern)};
    if (row.kind == "a" || row.kind == "img") {
        compiled.form = row.kind == "a" ? InlineForm::link : InlineForm::image;
        if (compiled.pattern.group_count != 2)
            throw std::logic_error("links need two groups");
        return compiled;
    }
    compiled.markdown_row = find_markdown_row(row.kind);
    if (compiled.markdown_row == no_markdown_row)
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
