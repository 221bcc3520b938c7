// Percent-encoding of bytes in an address, as RFC 3986 writes it: "%" and two upper-case
// hexadecimal digits.
#pragma once

#include <string>

namespace quorvel::core {

inline void append_percent_encoded(std::string& out, char c) {
    constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += HEX_DIGITS[byte >> 4];
    out += HEX_DIGITS[byte & 0xF];
}

}  // namespace quorvel::core
