// What a character means to a Markdown reader: which bytes must be escaped in text, and how a
// code point counts when CommonMark decides whether `*` or `~` may open or close emphasis.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "quorvel/core/ascii_text.hpp"
#include "quorvel/core/character_classes.hpp"
#include "quorvel/core/utf8.hpp"

namespace quorvel::gfm {

using character_classes::is_html_space;
using core::trim_html_space;

// Splits text at runs of HTML white space: `word` gets each run without white space, `space`
// is called for each run of white space, at the ends too.
template <typename Space, typename Word>
void split_at_white_space(std::string_view text, Space&& space, Word&& word) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_html_space(text[i])) {
            while (i < text.size() && is_html_space(text[i])) {
                ++i;
            }
            space();
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && !is_html_space(text[end])) {
            ++end;
        }
        word(text.substr(i, end - i));
        i = end;
    }
}

// `text` with white space runs as single spaces, none at the ends, each word through `append`.
template <typename Append>
void append_collapsed(std::string_view text, Append&& append) {
    bool space = false;
    bool first = true;
    split_at_white_space(
        text, [&] { space = !first; },
        [&](std::string_view word) {
            if (space) {
                append(std::string_view(" "));
                space = false;
            }
            append(word);
            first = false;
        });
}

// What a byte of text is to the writer, as bits of one table: a single look-up tells the bytes
// written as they are, nearly all of them, from those that need a closer look.
enum TextByte : std::uint8_t {
    // Would start markup anywhere in text: backslash, emphasis and strikethrough delimiters,
    // link brackets, HTML starts, code span backticks, formula dollars.
    ESCAPED = 1 << 0,
    // May end the text of a heading: '#'.
    ESCAPED_IN_HEADING = 1 << 1,
    WHITE_SPACE = 1 << 2,
    // Would be read as markup in the HTML written into Markdown: & < > and the quote that ends
    // an attribute value.
    HTML_ESCAPED = 1 << 3,
    // Markup or not by the bytes around it: '_' (not inside a word), '&' (where a character
    // reference follows); or part of an address a reader links by itself: ':', '.', '@'.
    LOOKED_AT = 1 << 4,
};

constexpr std::array<std::uint8_t, 256> TEXT_BYTES = [] {
    std::array<std::uint8_t, 256> classes{};
    for (const unsigned char c : std::string_view("\\*[]<`~$")) {
        classes[c] |= ESCAPED;
    }
    for (const unsigned char c : std::string_view("_&:.@")) {
        classes[c] |= LOOKED_AT;
    }
    classes['#'] |= ESCAPED_IN_HEADING;
    for (const unsigned char c : std::string_view(" \t\n\r\f")) {
        classes[c] |= WHITE_SPACE;
    }
    for (const unsigned char c : std::string_view("&<>\"")) {
        classes[c] |= HTML_ESCAPED;
    }
    return classes;
}();

// Whether the eight bytes at `at` all belong to multi-byte UTF-8 sequences, none of which is in
// any class of TEXT_BYTES.
inline bool eight_non_ascii(const char* at) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
    std::uint64_t eight = 0;
    std::memcpy(&eight, at, sizeof eight);
    return (eight & HIGH_BITS) == HIGH_BITS;
}

// Where the first byte at or after `from` of one of the classes `wanted` is, or text.size().
inline std::size_t find_text_byte(std::string_view text, std::size_t from, std::uint8_t wanted) {
    std::size_t i = from;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (TEXT_BYTES[c] & wanted) {
            return i;
        }
        ++i;
        // Text in other scripts than Latin goes eight bytes at a time.
        if (c >= 0x80) {
            while (text.size() - i >= 8 && eight_non_ascii(text.data() + i)) {
                i += 8;
            }
        }
    }
    return text.size();
}

// Bytes that start a block when they begin a line: headings, quotes, bullets, setext and
// thematic-break lines, and the delimiter row that turns the line before into a table header.
constexpr std::array<bool, 256> ESCAPED_AT_LINE_START = [] {
    std::array<bool, 256> escaped{};
    for (const unsigned char c : std::string_view("#>-+=:|")) {
        escaped[c] = true;
    }
    return escaped;
}();

// A code point as the emphasis rules see its side of a delimiter.
enum class Flank {
    space,        // white space, or the start or end of a line
    punctuation,  // ASCII or Unicode punctuation
    other,        // letters, digits, ideographs, symbols
};

Flank flank_of(char32_t code_point);

// The code point that ends at `end` in well-formed UTF-8, and where it starts.
struct CodePoint {
    char32_t value;
    std::size_t start;
};
inline CodePoint code_point_before(std::string_view text, std::size_t end) {
    const std::size_t start = core::utf8_char_start(text, end);
    return {core::next_utf8_char(text, start).code_point, start};
}

}  // namespace quorvel::gfm
