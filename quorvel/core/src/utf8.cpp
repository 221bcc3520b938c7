/*
 * Decodes UTF-8 one character at a time and builds validation, repair and conversion from UTF-16
 * around that. next_utf8_char applies the full rules; first_invalid_utf8 runs past the common
 * cases and falls back on it, and to_valid_utf8 copies or replaces the bytes it measured. Nothing
 * is kept between calls, so their order is free.
 */
#include "quorvel/core/utf8.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvel::core {

namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// `pos` must lie inside `text`, as the lead byte is read unchecked. The length is at least 1 even
// for an invalid sequence, so a caller advancing by it reaches the end. E2 82 AC builds up 0x02,
// 0x82 and then 0x20AC, with length 3.
Utf8Char next_utf8_char(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t code_point = 0;
    // The bounds of the second byte rule out overlong forms, surrogates and values past U+10FFFF.
    unsigned char second_min = 0x80;
    unsigned char second_max = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so they end up with the invalid leads
    // below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        if (lead == 0xE0) {
            second_min = 0xA0;
        } else if (lead == 0xED) {
            second_max = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xF0) {
            second_min = 0x90;
        } else if (lead == 0xF4) {
            second_max = 0x8F;
        }
    } else {
        return {REPLACEMENT_CHARACTER, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size()) {
            return {REPLACEMENT_CHARACTER, i, false};
        }
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        const bool in_range =
            i == 1 ? byte >= second_min && byte <= second_max : is_continuation(byte);
        if (!in_range) {
            // The byte that does not fit is left for the next call, as it may start a character:
            // E2 82 41 gives a replacement of length 2, then "A".
            return {REPLACEMENT_CHARACTER, i, false};
        }
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    return {code_point, length, true};
}

void append_utf8(std::string& out, char32_t code_point) {
    char bytes[MAX_UTF8_BYTES];
    out.append(bytes, write_utf8(code_point, bytes));
}

std::size_t first_invalid_utf8(std::string_view text) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
    std::size_t i = 0;
    while (i < size) {
        // A run of ASCII (most of the markup): eight bytes at a time, then up to the first
        // non-ASCII byte of the word that has one.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            const std::uint64_t non_ascii = word & HIGH_BITS;
            if (non_ascii == 0) {
                i += 8;
                continue;
            }
            // In little-endian order the first byte in memory is the lowest: a mark in byte 3 is
            // bit 31, and 31 / 8 = 3. Elsewhere the byte loop below finds it.
            if constexpr (std::endian::native == std::endian::little) {
                i += static_cast<std::size_t>(std::countr_zero(non_ascii)) / 8;
            }
            break;
        }
        while (i < size && bytes[i] < 0x80) {
            ++i;
        }
        // A run of non-ASCII characters (a run of CJK text is one).
        while (i < size && bytes[i] >= 0x80) {
            const unsigned char lead = bytes[i];
            // E0 and ED go to the full decoder, as their second byte has a narrower range.
            if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && i + 2 < size &&
                is_continuation(bytes[i + 1]) && is_continuation(bytes[i + 2])) {
                // Three bytes with no range rule beyond the continuations: all of CJK.
                i += 3;
                continue;
            }
            const Utf8Char c = next_utf8_char(text, i);
            if (!c.valid) {
                return i;
            }
            i += c.length;
        }
    }
    return std::string_view::npos;
}

std::string to_valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Char c = next_utf8_char(bytes, pos);
        if (c.valid) {
            out.append(bytes.substr(pos, c.length));
        } else {
            append_utf8(out, REPLACEMENT_CHARACTER);
        }
        pos += c.length;
    }
    return out;
}

std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
    const auto unit_at = [&](std::size_t pos) {
        const auto first = static_cast<unsigned char>(bytes[pos]);
        const auto second = static_cast<unsigned char>(bytes[pos + 1]);
        return static_cast<char32_t>(big_endian ? first << 8 | second : second << 8 | first);
    };
    std::string out;
    // A two-byte unit takes at most three bytes of UTF-8, a surrogate pair four for its four.
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t pos = 0;
    for (; pos + 1 < bytes.size(); pos += 2) {
        const char32_t unit = unit_at(pos);
        if (unit < 0xD800 || unit > 0xDFFF) {
            append_utf8(out, unit);
            continue;
        }
        // A high surrogate counts only with a low one after it; otherwise that unit alone is
        // replaced and the next is read afresh.
        const bool has_low = unit <= 0xDBFF && pos + 3 < bytes.size() &&
                             unit_at(pos + 2) >= 0xDC00 && unit_at(pos + 2) <= 0xDFFF;
        if (!has_low) {
            append_utf8(out, REPLACEMENT_CHARACTER);
            continue;
        }
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step below passes the low
        // half.
        append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(pos + 2) - 0xDC00));
        pos += 2;
    }
    // An odd byte at the end is half a unit and becomes one replacement.
    if (pos < bytes.size()) {
        append_utf8(out, REPLACEMENT_CHARACTER);
    }
    return out;
}

}  // namespace quorvel::core
