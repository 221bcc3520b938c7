/*
 * Turns UTF-8 bytes into the three sums by which blocks and titles are compared. measure_text
 * pulls one code point at a time from next_code_point, which moves the shared offset on by at
 * least one byte even over malformed input, so the loop ends on any text. White space is dropped
 * before the CJK and punctuation tests.
 */
#include "text_measure.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quorvel::article {

namespace {

// Marks that end a clause or a sentence in running text. The ASCII full stop is not among them:
// it is as common in addresses, numbers and file names as in prose.
constexpr std::array<char32_t, 10> PROSE_PUNCTUATION{
    U',', U'，', U'、', U'。', U'；', U'！', U'？', U'：', U'．', U'…',
};

constexpr bool is_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == 0xA0 ||
           c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

}  // namespace

bool is_cjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x20000 && c <= 0x2FA1F);
}

char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A continuation byte (0x80 to 0xBF) also gets length 2 here; the lead < 0xC0 test below
    // catches it before that length is used.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0x80 || lead < 0xC0 || at + length > text.size()) {
        ++at;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    // The shift keeps only the lead's payload bits: E4 B8 AD starts as 0x4, then becomes 0x138 and
    // 0x4E2D.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is consumed, so the byte that broke the sequence is decoded afresh and
            // an ASCII letter there still counts.
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += length;
    return c;
}

TextMeasure measure_text(std::string_view utf8) {
    TextMeasure measure;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = next_code_point(utf8, at);
        if (is_space(c)) {
            continue;
        }
        if (is_cjk(c)) {
            measure.weight += CJK_WEIGHT;
            ++measure.cjk;
        } else {
            ++measure.weight;
        }
        if (std::find(PROSE_PUNCTUATION.begin(), PROSE_PUNCTUATION.end(), c) !=
            PROSE_PUNCTUATION.end()) {
            ++measure.punctuation;
        }
    }
    return measure;
}

}  // namespace quorvel::article
