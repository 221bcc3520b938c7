// The Unicode characters that the block patterns treat specially, listed once by code point.
//
// The matcher compares text with them, and the opening filter takes the first byte of each to
// know where a match may begin; both derive what they need from these lists, so they cannot
// disagree.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "quorvel/core/utf8.hpp"

namespace quorvel::detail {

// Unicode's White_Space characters, which "\s" matches.
inline constexpr std::array<char32_t, 25> WHITE_SPACE{
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

// Besides the ASCII pairs, Unicode simple case folding maps exactly two characters onto ASCII
// letters: the Kelvin sign onto "k" and the long s onto "s".
struct FoldedOntoAscii {
    char32_t code_point;
    char lower;
};

inline constexpr std::array<FoldedOntoAscii, 2> FOLDED_ONTO_ASCII{{
    {0x212A, 'k'},
    {0x017F, 's'},
}};

using core::Utf8Bytes;

template <std::size_t N>
constexpr std::array<Utf8Bytes, N> encode_all(const std::array<char32_t, N>& code_points) {
    std::array<Utf8Bytes, N> encoded{};
    for (std::size_t i = 0; i < N; ++i)
        encoded[i] = Utf8Bytes(code_points[i]);
    return encoded;
}

inline constexpr auto WHITE_SPACE_UTF8 = encode_all(WHITE_SPACE);

inline constexpr auto FOLDED_ONTO_ASCII_UTF8 = [] {
    std::array<char32_t, FOLDED_ONTO_ASCII.size()> code_points{};
    for (std::size_t i = 0; i < code_points.size(); ++i)
        code_points[i] = FOLDED_ONTO_ASCII[i].code_point;
    return encode_all(code_points);
}();

}  // namespace quorvel::detail
