// Classes of ASCII characters, each named for the rule that defines it, for the markup, the
// selectors and the charset labels that the converter and the article saver read. No locale is
// consulted: these are the rules of the formats, not of a language.
#pragma once

namespace character_classes {

// HTML's ASCII white space: space, tab, line feed, form feed and carriage return.
constexpr bool is_html_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// XPath's white space (XML's S): space, tab, carriage return and line feed, but not form feed.
constexpr bool is_xpath_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool is_ascii_letter(char c) {
    // Setting bit 0x20 maps each upper-case letter onto its lower case, and nothing else onto
    // a lower-case letter.
    const auto lower = static_cast<unsigned char>(c | 0x20);
    return lower >= 'a' && lower <= 'z';
}

constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// A digit of hexadecimal as written in lower case, 0-9 and a-f.
constexpr bool is_lower_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f');
}

// The value of a hexadecimal digit in either case, or -1 for any other byte.
constexpr int hex_digit_value(char c) {
    if (is_ascii_digit(c)) {
        return c - '0';
    }
    const auto lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

constexpr bool is_ascii_alphanumeric(char c) {
    return is_ascii_letter(c) || is_ascii_digit(c);
}

// A letter of ASCII in lower case; every other byte unchanged.
constexpr char to_ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace character_classes
