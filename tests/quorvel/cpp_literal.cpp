/*
 * Turns arbitrary bytes into the text of a C++ string literal that compiles back to them where
 * literals are encoded as UTF-8. cpp_literal walks the input once, handing each byte from 0x80 up
 * to decode_multibyte and escaping or copying the others itself. A rejected sequence costs one
 * byte, after which decoding is tried afresh at the next.
 */
#include "cpp_literal.hpp"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace quorvel_test {
namespace {

struct Decoded {
    std::uint32_t code_point;
    std::size_t length;
};

// The well-formed UTF-8 sequence of two or more bytes at the start of bytes, if there is one.
std::optional<Decoded> decode_multibyte(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    std::uint32_t minimum = 0;
    // Leads 0xc0 and 0xc1 could only begin overlong forms of ASCII, so they fall through to the
    // refusal below.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code_point = lead & 0x1fU;
        minimum = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code_point = lead & 0x0fU;
        minimum = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code_point = lead & 0x07U;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xc0U) != 0x80U) {
            return std::nullopt;
        }
        code_point = (code_point << 6) | (next & 0x3fU);
    }
    // Refuses overlong forms, surrogates and values past Unicode's end: e0 80 80 decodes to 0,
    // below the minimum of 0x800, and f4 90 80 80 gives 0x110000.
    if (code_point < minimum || code_point > 0x10ffff ||
        (code_point >= 0xd800 && code_point <= 0xdfff)) {
        return std::nullopt;
    }
    return Decoded{code_point, length};
}

std::string formatted(const char* format, unsigned value) {
    // The longest result is a \U escape: ten characters and the terminating NUL.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string cpp_literal(std::string_view bytes) {
    std::string literal = "\"";
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain char may be signed, which would make the comparison with 0x80 fail for high bytes.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            if (const auto decoded = decode_multibyte(bytes.substr(i))) {
                literal += formatted(decoded->code_point > 0xffff ? "\\U%08x" : "\\u%04x",
                                     decoded->code_point);
                i += decoded->length;
            } else {
                // A \x escape takes every hex digit after it, so the literal is closed and
                // reopened: byte ff followed by a becomes "\xff""a".
                literal += formatted("\\x%02x\"\"", byte);
                ++i;
            }
            continue;
        }
        switch (byte) {
            case '\n':
                literal += "\\n";
                break;
            case '\r':
                literal += "\\r";
                break;
            case '\t':
                literal += "\\t";
                break;
            case '\v':
                literal += "\\v";
                break;
            case '\f':
                literal += "\\f";
                break;
            case '"':
                literal += "\\\"";
                break;
            case '\\':
                literal += "\\\\";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    literal += formatted("\\x%02x\"\"", byte);
                } else {
                    literal += static_cast<char>(byte);
                }
        }
        ++i;
    }
    return literal + "\"";
}

}  // namespace quorvel_test
