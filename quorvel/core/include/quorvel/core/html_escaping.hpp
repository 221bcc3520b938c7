// Text written into HTML that a parser reads back as the same text: the characters that would
// start markup or end a quoted attribute value become their entities.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::core {

// The entity that stands for c, or empty where c stays as it is: "&", "<" and ">" everywhere,
// and the double quote inside an attribute value, which is always written in double quotes.
constexpr std::string_view html_entity(char c, bool in_attribute) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return in_attribute ? "&quot;" : "";
        default:
            return "";
    }
}

inline void append_html_escaped(std::string& out, std::string_view text, bool in_attribute) {
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view entity = html_entity(text[at], in_attribute);
        if (!entity.empty()) {
            out.append(text, run, at - run);
            out += entity;
            run = at + 1;
        }
    }
    out.append(text, run);
}

}  // namespace quorvel::core
