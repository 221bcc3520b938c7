// What each HTML element is to the Markdown writer, looked up by name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
    picture,           // its sources name the image where its <img> names only a placeholder
    picture_source,    // <source>
    table,
    table_head,
    table_foot,  // written after the body's rows, wherever the page has it
    table_row,
    table_cell,
    table_caption,
    details,
    script,   // dropped, unless it carries TeX
    dropped,  // content never shown as text
};

// In order of name.
inline constexpr std::pair<std::string_view, ElementKind> ELEMENT_KINDS[] = {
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
    {"picture", ElementKind::picture},
    {"pre", ElementKind::preformatted},
    {"s", ElementKind::strikethrough},
    {"script", ElementKind::script},
    {"section", ElementKind::block},
    {"select", ElementKind::dropped},
    {"source", ElementKind::picture_source},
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
    {"tfoot", ElementKind::table_foot},
    {"th", ElementKind::table_cell},
    {"thead", ElementKind::table_head},
    {"title", ElementKind::dropped},
    {"tr", ElementKind::table_row},
    {"ul", ElementKind::unordered_list},
};

// Looked up in a hash table built from ELEMENT_KINDS when compiling: the writer asks for every
// element of a page, and one probe with one comparison is cheaper than a binary search's
// comparisons of names with a common start.
namespace element_kind_slots {

constexpr std::size_t SLOTS = 256;
constexpr std::uint8_t EMPTY = 0xFF;
static_assert(std::size(ELEMENT_KINDS) <= SLOTS / 2, "a fuller table makes the probes longer");

// The multipliers put each name of the table on a slot of its own, so that it is found at the
// first probe; a name added later that collides costs a probe more, nothing else.
constexpr std::size_t slot_of(std::string_view name) {
    const auto byte = [&](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(name[i]));
    };
    return (byte(0) * 2 + byte(name.size() - 1) * 4 + byte(name.size() / 2) * 10 +
            name.size() * 29) %
           SLOTS;
}

// The index in ELEMENT_KINDS of the name on each slot, found by linear probing.
inline constexpr std::array<std::uint8_t, SLOTS> ENTRIES = [] {
    std::array<std::uint8_t, SLOTS> entries{};
    entries.fill(EMPTY);
    for (std::size_t e = 0; e < std::size(ELEMENT_KINDS); ++e) {
        std::size_t slot = slot_of(ELEMENT_KINDS[e].first);
        while (entries[slot] != EMPTY) {
            slot = (slot + 1) % SLOTS;
        }
        entries[slot] = static_cast<std::uint8_t>(e);
    }
    return entries;
}();

}  // namespace element_kind_slots

constexpr ElementKind kind_of(std::string_view name) {
    using namespace element_kind_slots;
    if (name.empty()) {
        return ElementKind::transparent;
    }
    for (std::size_t slot = slot_of(name); ENTRIES[slot] != EMPTY; slot = (slot + 1) % SLOTS) {
        const auto& [entry_name, kind] = ELEMENT_KINDS[ENTRIES[slot]];
        if (entry_name == name) {
            return kind;
        }
    }
    return ElementKind::transparent;
}

// Every name of the table is found with the kind it is listed with.
static_assert([] {
    for (const auto& [name, kind] : ELEMENT_KINDS) {
        if (kind_of(name) != kind) {
            return false;
        }
    }
    return true;
}());

}  // namespace quorvel::gfm
