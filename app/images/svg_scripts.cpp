#include "images/svg_scripts.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "quorvel/core/character_classes.hpp"
#include "quorvel/core/utf8.hpp"

namespace clip2md {

namespace {

using character_classes::is_html_space;
using character_classes::to_ascii_lower;
using quorvel::core::append_utf8;

// Compared without case and namespace prefix: XML names are case-sensitive, but a page could
// mean the same element under another case in a document read as HTML, and dropping a harmless
// element of that name costs nothing.
constexpr std::array<std::string_view, 10> DROPPED_ELEMENTS = {
    "applet", "base", "embed", "frame", "handler", "iframe", "link", "meta", "object", "script"};

// Addresses that run code or open a document of their own where a link or an animation leads.
constexpr std::array<std::string_view, 3> ACTIVE_SCHEMES = {
    "javascript:", "vbscript:", "data:text/html"};

std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), to_ascii_lower);
    return lower;
}

// "xlink:href" -> "href", lower-cased.
std::string local_name(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return lower_ascii(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

bool is_name_end(char c) {
    return is_html_space(c) || c == '/' || c == '>' || c == '=';
}

// The code point of a numeric character reference's name ("#106", "#x6A"), or nothing.
std::optional<std::uint32_t> character_reference(std::string_view name) {
    const bool hex = name.starts_with("#x") || name.starts_with("#X");
    const std::size_t digits = hex ? 2 : 1;
    if (!name.starts_with('#') || name.size() <= digits) {
        return std::nullopt;
    }
    std::uint32_t code_point = 0;
    const char* end = name.data() + name.size();
    const auto [read_to, error] =
        std::from_chars(name.data() + digits, end, code_point, hex ? 16 : 10);
    if (error != std::errc() || read_to != end) {
        return std::nullopt;
    }
    return code_point;
}

// The value with its character references read and everything a browser skips in an address
// (white space, control characters) left out, lower-cased: what a scheme is looked for in.
std::string address_text(std::string_view value) {
    std::string text;
    std::size_t pos = 0;
    while (pos < value.size()) {
        if (value[pos] == '&') {
            const std::size_t end = value.find(';', pos);
            if (end != std::string_view::npos) {
                const std::string_view name = value.substr(pos + 1, end - pos - 1);
                const std::optional<std::uint32_t> code_point = character_reference(name);
                if (code_point) {
                    if (*code_point > 0x20 && *code_point < 0x80) {
                        text += to_ascii_lower(static_cast<char>(*code_point));
                    } else if (*code_point >= 0x80 && *code_point <= 0x10FFFF) {
                        append_utf8(text, static_cast<char32_t>(*code_point));
                    }
                    pos = end + 1;
                    continue;
                }
            }
        }
        if (static_cast<unsigned char>(value[pos]) > 0x20) {
            text += to_ascii_lower(value[pos]);
        }
        ++pos;
    }
    return text;
}

bool is_active(std::string_view name, std::string_view value) {
    const std::string local = local_name(name);
    if (local.starts_with("on")) {
        return true;
    }
    const std::string text = address_text(value);
    // An animation that sets an event attribute sets a script.
    if (local == "attributename" && text.starts_with("on")) {
        return true;
    }
    return std::any_of(ACTIVE_SCHEMES.begin(), ACTIVE_SCHEMES.end(), [&](std::string_view scheme) {
        return text.find(scheme) != std::string::npos;
    });
}

struct Attribute {
    std::size_t start;  // of the white space before its name
    std::size_t end;    // after its closing quote
    bool active;
};

struct StartTag {
    std::string_view name;
    std::vector<Attribute> attributes;
    std::size_t attributes_end;  // where "/>" or ">" begins
    std::size_t end;             // after ">"
    bool self_closing;
};

// The start tag at text[start] ("<" then a name), or nothing when it is not well-formed.
std::optional<StartTag> read_start_tag(std::string_view text, std::size_t start) {
    std::size_t pos = start + 1;
    while (pos < text.size() && !is_name_end(text[pos])) {
        ++pos;
    }
    StartTag tag{text.substr(start + 1, pos - start - 1), {}, 0, 0, false};
    if (tag.name.empty()) {
        return std::nullopt;
    }
    for (;;) {
        const std::size_t before_space = pos;
        while (pos < text.size() && is_html_space(text[pos])) {
            ++pos;
        }
        if (pos >= text.size()) {
            return std::nullopt;
        }
        if (text[pos] == '>' || text.substr(pos, 2) == "/>") {
            tag.attributes_end = before_space;
            tag.self_closing = text[pos] == '/';
            tag.end = pos + (tag.self_closing ? 2 : 1);
            return tag;
        }
        if (pos == before_space) {
            return std::nullopt;  // attributes run together
        }
        const std::size_t name_start = pos;
        while (pos < text.size() && !is_name_end(text[pos])) {
            ++pos;
        }
        const std::string_view name = text.substr(name_start, pos - name_start);
        while (pos < text.size() && is_html_space(text[pos])) {
            ++pos;
        }
        if (name.empty() || pos >= text.size() || text[pos] != '=') {
            return std::nullopt;
        }
        ++pos;
        while (pos < text.size() && is_html_space(text[pos])) {
            ++pos;
        }
        if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) {
            return std::nullopt;
        }
        const std::size_t close = text.find(text[pos], pos + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view value = text.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        tag.attributes.push_back({before_space, pos, is_active(name, value)});
    }
}

// The end of a <!DOCTYPE ...> at text[start], or nothing when it is unclosed or has an internal
// subset, where entities are declared.
std::optional<std::size_t> doctype_end(std::string_view text, std::size_t start) {
    char quote = '\0';
    for (std::size_t pos = start + 2; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (quote != '\0') {
            quote = c == quote ? '\0' : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            return std::nullopt;
        } else if (c == '>') {
            return pos + 1;
        }
    }
    return std::nullopt;
}

bool is_dropped(std::string_view element) {
    const std::string local = local_name(element);
    return std::find(DROPPED_ELEMENTS.begin(), DROPPED_ELEMENTS.end(), local) !=
           DROPPED_ELEMENTS.end();
}

}  // namespace

std::optional<std::string> svg_without_scripts(std::string_view svg) {
    std::string out;
    out.reserve(svg.size());
    // Elements open inside a dropped one, itself included: nothing is written while any is.
    std::size_t dropped_depth = 0;
    const auto keep = [&](std::string_view part) {
        if (dropped_depth == 0) {
            out += part;
        }
    };
    std::size_t pos = 0;
    while (pos < svg.size()) {
        const std::size_t open = svg.find('<', pos);
        keep(svg.substr(pos, open - pos));
        if (open == std::string_view::npos) {
            break;
        }
        const std::string_view rest = svg.substr(open);
        // A comment, a CDATA section or a processing instruction runs to its own closer.
        std::string_view closer;
        if (rest.starts_with("<!--")) {
            closer = "-->";
        } else if (rest.starts_with("<![CDATA[")) {
            closer = "]]>";
        } else if (rest.starts_with("<?")) {
            closer = "?>";
        }
        if (!closer.empty()) {
            const std::size_t end = svg.find(closer, open + 2);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            pos = end + closer.size();
            const bool declaration =
                rest.starts_with("<?xml") && rest.size() > 5 && is_html_space(rest[5]);
            if (!rest.starts_with("<?") || declaration) {
                keep(svg.substr(open, pos - open));
            }
            continue;
        }
        if (rest.starts_with("<!")) {
            const std::optional<std::size_t> end = doctype_end(svg, open);
            if (!end) {
                return std::nullopt;
            }
            keep(svg.substr(open, *end - open));
            pos = *end;
            continue;
        }
        if (rest.starts_with("</")) {
            const std::size_t end = svg.find('>', open);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            keep(svg.substr(open, end + 1 - open));
            if (dropped_depth > 0) {
                --dropped_depth;
            }
            pos = end + 1;
            continue;
        }
        const std::optional<StartTag> tag = read_start_tag(svg, open);
        if (!tag) {
            return std::nullopt;
        }
        pos = tag->end;
        if (dropped_depth > 0 || is_dropped(tag->name)) {
            dropped_depth += tag->self_closing ? 0 : 1;
            continue;
        }
        std::size_t copied = open;
        for (const Attribute& attribute : tag->attributes) {
            if (attribute.active) {
                out += svg.substr(copied, attribute.start - copied);
                copied = attribute.end;
            }
        }
        out += svg.substr(copied, tag->end - copied);
    }
    return out;
}

}  // namespace clip2md
