/*
 * Sorts a code point into one of three classes by testing for white space first, then for
 * punctuation; whatever is neither counts as other. ASCII punctuation is settled by comparisons,
 * the rest by a search in a constant table of ranges. The writer uses the answer to place span
 * openers and to decide whether an '_' needs an escape.
 */
#include "markdown_chars.hpp"

#include <algorithm>
#include <utility>

namespace quorvel::gfm {

namespace {

// Unicode white space (category Zs, and the line and paragraph separators).
bool is_unicode_space(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// The punctuation blocks of Unicode that pages use (Latin-1, general punctuation, CJK and
// full-width forms), in order of their first code point.
constexpr std::pair<char32_t, char32_t> PUNCTUATION_RANGES[] = {
    {0x00A1, 0x00A1}, {0x00A7, 0x00A7}, {0x00AB, 0x00AB}, {0x00B6, 0x00B7}, {0x00BB, 0x00BB},
    {0x00BF, 0x00BF}, {0x037E, 0x037E}, {0x0387, 0x0387}, {0x2010, 0x2027}, {0x2030, 0x2043},
    {0x2045, 0x2051}, {0x2053, 0x205E}, {0x2E00, 0x2E4F}, {0x3001, 0x3003}, {0x3008, 0x3011},
    {0x3014, 0x301F}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x30A0, 0x30A0}, {0x30FB, 0x30FB},
    {0xFE10, 0xFE19}, {0xFE30, 0xFE52}, {0xFE54, 0xFE61}, {0xFE63, 0xFE63}, {0xFE68, 0xFE68},
    {0xFE6A, 0xFE6B}, {0xFF01, 0xFF03}, {0xFF05, 0xFF0A}, {0xFF0C, 0xFF0F}, {0xFF1A, 0xFF1B},
    {0xFF1F, 0xFF20}, {0xFF3B, 0xFF3D}, {0xFF3F, 0xFF3F}, {0xFF5B, 0xFF5B}, {0xFF5D, 0xFF5D},
    {0xFF5F, 0xFF65},
};

bool is_punctuation(char32_t c) {
    // All ASCII punctuation counts, symbols such as '$' and '+' too, while their full-width forms
    // fall in gaps of the table.
    if (c < 0x80) {
        return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
               (c >= 0x7B && c <= 0x7E);
    }
    // Finds the first range that starts after `c`; only the one before it can hold `c`, which
    // needs the table sorted and free of overlaps. 0x3005 lands after 0x3001 to 0x3003 and is past
    // its end, so it is no punctuation.
    const auto* const range =
        std::upper_bound(std::begin(PUNCTUATION_RANGES), std::end(PUNCTUATION_RANGES), c,
                         [](char32_t value, const auto& r) { return value < r.first; });
    // Below 0xA1 there is no range before, and the first test keeps `range - 1` inside the table.
    return range != std::begin(PUNCTUATION_RANGES) && c <= (range - 1)->second;
}

}  // namespace

Flank flank_of(char32_t code_point) {
    if (is_unicode_space(code_point)) {
        return Flank::space;
    }
    return is_punctuation(code_point) ? Flank::punctuation : Flank::other;
}

}  // namespace quorvel::gfm
