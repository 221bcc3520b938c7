#include "utf8.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "quorvel/quorvel.hpp"

namespace quorvel {

InvalidUtf8::InvalidUtf8(std::size_t offset)
    : std::runtime_error("invalid UTF-8 at byte offset " + std::to_string(offset)),
      offset_(offset) {}

namespace detail {
namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence that starts at text[i] (a non-ASCII lead byte), or 0.
// The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
std::size_t sequence_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const std::size_t left = text.size() - i;
    const unsigned char lead = byte(0);
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!is_continuation(byte(k)))
            return 0;
    }
    return length;
}

}  // namespace

void require_utf8(std::string_view text) {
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
            if constexpr (std::endian::native == std::endian::little) {
                i += static_cast<std::size_t>(std::countr_zero(non_ascii)) / 8;
            }
            break;
        }
        while (i < size && bytes[i] < 0x80)
            ++i;
        // A run of non-ASCII characters (a run of CJK text is one).
        while (i < size && bytes[i] >= 0x80) {
            const unsigned char lead = bytes[i];
            if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && i + 2 < size &&
                is_continuation(bytes[i + 1]) && is_continuation(bytes[i + 2])) {
                // Three bytes with no range rule beyond the continuations: all of CJK.
                i += 3;
                continue;
            }
            const std::size_t length = sequence_length(text, i);
            if (length == 0)
                throw InvalidUtf8(i);
            i += length;
        }
    }
}

}  // namespace detail
}  // namespace quorvel
