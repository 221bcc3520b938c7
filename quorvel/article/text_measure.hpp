// How much a piece of text says, counted so that English and Chinese weigh alike: a word of
// English runs to about five letters, where one Chinese character is about a word.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel::article {

struct TextMeasure {
    // Letters and digits count 1 each, CJK characters (ideographs, kana, hangul) 3 each; white
    // space nothing, other marks 1.
    std::uint32_t weight = 0;
    // Commas and sentence ends of either script: the marks of running prose, rare in menus.
    std::uint32_t punctuation = 0;
    // CJK characters alone, to tell a Chinese page from an English one.
    std::uint32_t cjk = 0;

    TextMeasure& operator+=(const TextMeasure& other) {
        weight += other.weight;
        punctuation += other.punctuation;
        cjk += other.cjk;
        return *this;
    }
};

// The weight of one CJK character; the ratio of an English word's letters to its one
// character.
inline constexpr std::uint32_t CJK_WEIGHT = 3;

TextMeasure measure_text(std::string_view utf8);

// Whether c is written without spaces between words (and so counted by character).
bool is_cjk(char32_t c);

// Decodes the code point starting at text[at] and moves at past it; a byte that starts no
// well-formed sequence is taken alone, as U+FFFD.
char32_t next_code_point(std::string_view text, std::size_t& at);

}  // namespace quorvel::article
