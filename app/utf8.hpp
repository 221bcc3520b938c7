// Walking UTF-8 text one code point at a time, and repairing text that is not well-formed.
//
// The converter checks its input with a reader of its own (quorvel/src/utf8.hpp), not this one:
// the library is installed and used without this program, and it needs only where the first bad
// byte is, at the speed of its conversion, where this program decodes and repairs. Both follow
// the same rule of well-formedness (Unicode's table of well-formed byte sequences).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace clip2md {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

struct Utf8Char {
    char32_t code_point;  // REPLACEMENT_CHARACTER when the bytes are not well-formed
    std::size_t length;   // bytes taken, at least 1; an ill-formed sequence takes its longest
                          // valid-looking prefix, so that it is replaced by one U+FFFD
    bool valid;
};

// The character that starts at text[pos]; pos must be inside text.
Utf8Char next_utf8_char(std::string_view text, std::size_t pos);

void append_utf8(std::string& out, char32_t code_point);

bool is_well_formed_utf8(std::string_view text);

// The text with every ill-formed sequence (stray continuation bytes, overlong forms, surrogates,
// values past U+10FFFF, cut sequences) replaced by U+FFFD; well-formed text comes back unchanged.
std::string to_valid_utf8(std::string_view bytes);

// UTF-16 text (big- or little-endian, without its byte-order mark) as UTF-8; a surrogate without
// its pair and an odd byte at the end each become U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian);

}  // namespace clip2md
