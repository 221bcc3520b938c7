// Trimming and ASCII case folding of markup, headers and addresses, by the character classes
// of the formats that define them: no locale is consulted.
#pragma once

#include <string>
#include <string_view>

#include "quorvel/core/character_classes.hpp"

namespace quorvel::core {

// Without HTML's white space at either end.
constexpr std::string_view trim_html_space(std::string_view text) {
    while (!text.empty() && character_classes::is_html_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && character_classes::is_html_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text with its ASCII upper-case letters in lower case; every other byte unchanged.
inline std::string ascii_lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = character_classes::to_ascii_lower(c);
    }
    return lower;
}

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (character_classes::to_ascii_lower(a[i]) != character_classes::to_ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether text starts with lower_prefix (given in lower case) in any ASCII case.
constexpr bool starts_with_ignoring_ascii_case(std::string_view text,
                                               std::string_view lower_prefix) {
    if (text.size() < lower_prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
        if (character_classes::to_ascii_lower(text[i]) != lower_prefix[i]) {
            return false;
        }
    }
    return true;
}

// An address that a client of HTTP fetches: its scheme http or https, in any case.
constexpr bool is_http_address(std::string_view address) {
    return starts_with_ignoring_ascii_case(address, "http://") ||
           starts_with_ignoring_ascii_case(address, "https://");
}

}  // namespace quorvel::core
