#include "utf8_check.hpp"

#include <array>
#include <cstdint>

namespace fuzz {

// Decodes each sequence by its lead byte's bit pattern and then judges the value it encodes:
// not the byte-range rules that a fast validator uses.
std::optional<std::size_t> first_invalid_utf8(std::string_view text) {
    // The smallest value that needs a sequence of each length.
    constexpr std::array<std::uint32_t, 5> SHORTEST{0, 0, 0x80, 0x800, 0x10000};
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::uint8_t lead = byte(at);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07u;
        } else {
            return at;
        }
        if (text.size() - at < length) {
            return at;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(at + k) & 0xC0) != 0x80) {
                return at;
            }
            value = (value << 6) | (byte(at + k) & 0x3Fu);
        }
        if (value < SHORTEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return at;
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace fuzz
