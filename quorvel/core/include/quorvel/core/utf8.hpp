// UTF-8, the one encoding of every text inside the converter and the article saver: walking it a
// code point at a time, writing code points, checking input and repairing text that is not
// well-formed. Well-formed means Unicode's table of well-formed byte sequences: no overlong
// forms, no surrogates, nothing past U+10FFFF, nothing cut short.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::core {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// The most bytes one code point takes.
inline constexpr std::size_t MAX_UTF8_BYTES = 4;

struct Utf8Char {
    char32_t code_point;  // REPLACEMENT_CHARACTER when the bytes are not well-formed
    std::size_t length;   // bytes taken, at least 1; an ill-formed sequence takes its longest
                          // valid-looking prefix, so that it is replaced by one U+FFFD
    bool valid;
};

// The character that starts at text[pos]; pos must be inside text.
Utf8Char next_utf8_char(std::string_view text, std::size_t pos);

// Where the character that ends at `end` (0 < end <= text.size()) starts: at the nearest byte
// before end that is not a continuation byte, looking back no further than one character can
// reach.
constexpr std::size_t utf8_char_start(std::string_view text, std::size_t end) {
    std::size_t start = end;
    do {
        --start;
    } while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
             end - start < MAX_UTF8_BYTES);
    return start;
}

// How many bytes a sequence with this first byte takes, by the first byte alone.
constexpr std::size_t utf8_length_from_lead(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Writes the code point's bytes at out (room for MAX_UTF8_BYTES); returns the end of them.
constexpr char* write_utf8(char32_t code_point, char* out) {
    if (code_point < 0x80) {
        *out++ = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code_point >> 6));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code_point >> 12));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code_point >> 18));
        *out++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

// A code point's bytes held as a value, so that tables of encoded characters can be made at
// compile time.
class Utf8Bytes {
  public:
    constexpr Utf8Bytes() = default;
    constexpr explicit Utf8Bytes(char32_t code_point)
        : size_(static_cast<std::size_t>(write_utf8(code_point, bytes_.data()) - bytes_.data())) {}

    constexpr std::string_view view() const { return {bytes_.data(), size_}; }
    constexpr unsigned char lead() const { return static_cast<unsigned char>(bytes_[0]); }

  private:
    std::array<char, MAX_UTF8_BYTES> bytes_{};
    std::size_t size_ = 0;
};

void append_utf8(std::string& out, char32_t code_point);

// The offset of the first byte that does not start a well-formed sequence, or npos for
// well-formed text. Fast over long runs of ASCII and of three-byte characters, as pages are.
std::size_t first_invalid_utf8(std::string_view text);

inline bool is_well_formed_utf8(std::string_view text) {
    return first_invalid_utf8(text) == std::string_view::npos;
}

// The text with every ill-formed sequence (stray continuation bytes, overlong forms, surrogates,
// values past U+10FFFF, cut sequences) replaced by U+FFFD; well-formed text comes back unchanged.
std::string to_valid_utf8(std::string_view bytes);

// UTF-16 text (big- or little-endian, without its byte-order mark) as UTF-8; a surrogate without
// its pair and an odd byte at the end each become U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian);

}  // namespace quorvel::core
