// What each HTML element is to the Markdown writer, looked up by name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace quorvel::gfm {

enum class ElementKind : std::uint8_t {
    transparent,  // content kept, the element itself unmarked (span, font, unknown names)
    block,        // a block boundary around its content (div, section, ...)
    paragraph,
    heading,
    blockquote,
    unordered_list,
    ordered_list,
    list_item,
    preformatted,
    code,
    line_break,
    thematic_break,
    image,
    link,
    emphasis,
    strong,
    strikethrough,
    kept_inline_html,  // sup, sub, kbd: written as HTML tags around converted content
    table,
    table_head,
    table_row,
    table_cell,
    table_caption,
    details,
    script,   // dropped, unless it carries TeX
    dropped,  // content never shown as text
};

// Sorted by name, for a binary search.
constexpr std::pair<std::string_view, ElementKind> ELEMENT_KINDS[] = {
    {"a", ElementKind::link},
    {"address", ElementKind::block},
    {"article", ElementKind::block},
    {"aside", ElementKind::block},
    {"b", ElementKind::strong},
    {"blockquote", ElementKind::blockquote},
    {"body", ElementKind::block},
    {"br", ElementKind::line_break},
    {"button", ElementKind::dropped},
    {"canvas", ElementKind::dropped},
    {"caption", ElementKind::table_caption},
    {"center", ElementKind::block},
    {"code", ElementKind::code},
    {"dd", ElementKind::paragraph},
    {"del", ElementKind::strikethrough},
    {"details", ElementKind::details},
    {"dialog", ElementKind::dropped},
    {"div", ElementKind::block},
    {"dl", ElementKind::block},
    {"dt", ElementKind::paragraph},
    {"em", ElementKind::emphasis},
    {"embed", ElementKind::dropped},
    {"fieldset", ElementKind::block},
    {"figcaption", ElementKind::paragraph},
    {"figure", ElementKind::block},
    {"footer", ElementKind::block},
    {"form", ElementKind::block},
    {"h1", ElementKind::heading},
    {"h2", ElementKind::heading},
    {"h3", ElementKind::heading},
    {"h4", ElementKind::heading},
    {"h5", ElementKind::heading},
    {"h6", ElementKind::heading},
    {"head", ElementKind::dropped},
    {"header", ElementKind::block},
    {"hr", ElementKind::thematic_break},
    {"i", ElementKind::emphasis},
    {"iframe", ElementKind::dropped},
    {"img", ElementKind::image},
    {"input", ElementKind::dropped},
    {"kbd", ElementKind::kept_inline_html},
    {"li", ElementKind::list_item},
    {"main", ElementKind::block},
    {"nav", ElementKind::block},
    {"noscript", ElementKind::dropped},
    {"object", ElementKind::dropped},
    {"ol", ElementKind::ordered_list},
    {"p", ElementKind::paragraph},
    {"pre", ElementKind::preformatted},
    {"s", ElementKind::strikethrough},
    {"script", ElementKind::script},
    {"section", ElementKind::block},
    {"select", ElementKind::dropped},
    {"strike", ElementKind::strikethrough},
    {"strong", ElementKind::strong},
    {"style", ElementKind::dropped},
    {"sub", ElementKind::kept_inline_html},
    {"summary", ElementKind::paragraph},
    {"sup", ElementKind::kept_inline_html},
    {"svg", ElementKind::dropped},
    {"table", ElementKind::table},
    {"td", ElementKind::table_cell},
    {"template", ElementKind::dropped},
    {"textarea", ElementKind::dropped},
    {"th", ElementKind::table_cell},
    {"thead", ElementKind::table_head},
    {"title", ElementKind::dropped},
    {"tr", ElementKind::table_row},
    {"ul", ElementKind::unordered_list},
};

static_assert(std::is_sorted(std::begin(ELEMENT_KINDS), std::end(ELEMENT_KINDS),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

constexpr ElementKind kind_of(std::string_view name) {
    const auto* const found =
        std::lower_bound(std::begin(ELEMENT_KINDS), std::end(ELEMENT_KINDS), name,
                         [](const auto& entry, std::string_view n) { return entry.first < n; });
    return found != std::end(ELEMENT_KINDS) && found->first == name ? found->second
                                                                    : ElementKind::transparent;
}

}  // namespace quorvel::gfm
