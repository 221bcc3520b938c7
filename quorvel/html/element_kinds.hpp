// What the tree repair knows of an HTML element by its name alone: whether it can hold anything,
// which implied ends its start tag brings, and which boundaries it sets for end tags inside it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::html {

namespace kind {

// Has no content and no end tag (br, img).
inline constexpr std::uint32_t void_element = 1U << 0;
// HTML's "special" elements: an end tag for an ordinary element such as span does not reach
// past one of them.
inline constexpr std::uint32_t special = 1U << 1;
// Inline formatting (b, em, a): its end tag reaches past blocks, though not out of a table cell.
inline constexpr std::uint32_t formatting = 1U << 2;
// Its start tag closes an open p: a paragraph cannot hold a block.
inline constexpr std::uint32_t closes_paragraph = 1U << 3;
inline constexpr std::uint32_t heading = 1U << 4;
// Where "in scope" searches stop: end tags inside a table cell, a caption or an object leave
// what is outside it alone.
inline constexpr std::uint32_t scope_boundary = 1U << 5;
// Where the searches of the table parts stop: a table nested in a cell has rows of its own.
inline constexpr std::uint32_t table_scope_boundary = 1U << 6;
// A list, where the search of </li> stops.
inline constexpr std::uint32_t list = 1U << 7;
// Where the search for an open p stops besides the scope boundaries: a paragraph outside a
// button is not closed by a block inside it.
inline constexpr std::uint32_t button = 1U << 8;
// A special element that a new li, dd or dt still looks past for an open one: a list item
// holding a paragraph or a div is still closed by the next item.
inline constexpr std::uint32_t transparent_to_items = 1U << 9;
// svg or math: what opens inside is in a foreign namespace until it closes.
inline constexpr std::uint32_t foreign_root = 1U << 10;
// Inside foreign content, an element whose content is HTML again (svg's foreignObject,
// MathML's mi).
inline constexpr std::uint32_t integration_point = 1U << 11;
// Its start tag inside foreign content closes the foreign elements first: an svg left open does
// not swallow the paragraphs that follow it.
inline constexpr std::uint32_t leaves_foreign = 1U << 12;
// Not a property of a name but of an open element: it is in the SVG or MathML namespace, where
// none of HTML's rules above apply to it.
inline constexpr std::uint32_t foreign = 1U << 13;

}  // namespace kind

struct ElementName {
    std::string_view name;
    std::uint32_t kinds;
};

namespace detail {

using namespace kind;

// Block start tags and their implied ends.
inline constexpr std::uint32_t BLOCK = special | closes_paragraph;
inline constexpr std::uint32_t HEADING = BLOCK | heading | leaves_foreign;
inline constexpr std::uint32_t VOID = void_element | special;

}  // namespace detail

// The elements the tree repair treats specially, ordered by name. An element not among them is
// ordinary: none of the kinds applies.
inline constexpr auto ELEMENTS = [] {
    using namespace kind;
    using namespace detail;
    return std::to_array<ElementName>({
        {"a", formatting},
        {"address", BLOCK | transparent_to_items},
        {"applet", special | scope_boundary},
        {"area", VOID},
        {"article", BLOCK},
        {"aside", BLOCK},
        {"b", formatting | leaves_foreign},
        {"base", VOID},
        {"basefont", VOID},
        {"bgsound", VOID},
        {"big", formatting | leaves_foreign},
        {"blockquote", BLOCK | leaves_foreign},
        {"body", special | leaves_foreign},
        {"br", VOID | leaves_foreign},
        {"button", special | button},
        {"caption", special | scope_boundary},
        {"center", BLOCK | leaves_foreign},
        {"code", formatting | leaves_foreign},
        {"col", VOID},
        {"colgroup", special},
        {"dd", special | leaves_foreign},
        {"desc", integration_point},
        {"details", BLOCK},
        {"dialog", closes_paragraph},
        {"dir", BLOCK},
        {"div", BLOCK | transparent_to_items | leaves_foreign},
        {"dl", BLOCK | leaves_foreign},
        {"dt", special | leaves_foreign},
        {"em", formatting | leaves_foreign},
        {"embed", VOID | leaves_foreign},
        {"fieldset", BLOCK},
        {"figcaption", BLOCK},
        {"figure", BLOCK},
        {"font", formatting},
        {"footer", BLOCK},
        {"foreignobject", integration_point},
        {"form", BLOCK},
        {"frame", VOID},
        {"frameset", special},
        {"h1", HEADING},
        {"h2", HEADING},
        {"h3", HEADING},
        {"h4", HEADING},
        {"h5", HEADING},
        {"h6", HEADING},
        {"head", special | leaves_foreign},
        {"header", BLOCK},
        {"hgroup", BLOCK},
        {"hr", VOID | closes_paragraph | leaves_foreign},
        {"html", special | scope_boundary | table_scope_boundary},
        {"i", formatting | leaves_foreign},
        {"iframe", special},
        {"img", VOID | leaves_foreign},
        {"input", VOID},
        {"keygen", VOID},
        {"li", special | leaves_foreign},
        {"link", VOID},
        {"listing", BLOCK | leaves_foreign},
        {"main", BLOCK},
        {"marquee", special | scope_boundary},
        {"math", foreign_root},
        {"menu", BLOCK | leaves_foreign},
        {"meta", VOID | leaves_foreign},
        {"mi", integration_point},
        {"mn", integration_point},
        {"mo", integration_point},
        {"ms", integration_point},
        {"mtext", integration_point},
        {"nav", BLOCK},
        {"nobr", formatting | leaves_foreign},
        {"noembed", special},
        {"noframes", special},
        {"noscript", special},
        {"object", special | scope_boundary},
        {"ol", BLOCK | list | leaves_foreign},
        {"optgroup", 0},
        {"option", 0},
        {"p", BLOCK | transparent_to_items | leaves_foreign},
        {"param", VOID},
        {"plaintext", BLOCK},
        {"pre", BLOCK | leaves_foreign},
        {"ruby", leaves_foreign},
        {"s", formatting | leaves_foreign},
        {"script", special},
        {"search", BLOCK},
        {"section", BLOCK},
        {"select", special},
        {"small", formatting | leaves_foreign},
        {"source", VOID},
        {"span", leaves_foreign},
        {"strike", formatting | leaves_foreign},
        {"strong", formatting | leaves_foreign},
        {"style", special},
        {"sub", leaves_foreign},
        {"summary", BLOCK},
        {"sup", leaves_foreign},
        {"svg", foreign_root},
        {"table", BLOCK | scope_boundary | table_scope_boundary | leaves_foreign},
        {"tbody", special},
        {"td", special | scope_boundary},
        {"template", special | scope_boundary | table_scope_boundary},
        {"textarea", special},
        {"tfoot", special},
        {"th", special | scope_boundary},
        {"thead", special},
        {"title", special | integration_point},
        {"tr", special},
        {"track", VOID},
        {"tt", formatting | leaves_foreign},
        {"u", formatting | leaves_foreign},
        {"ul", BLOCK | list | leaves_foreign},
        {"var", leaves_foreign},
        {"wbr", VOID},
        {"xmp", BLOCK},
    });
}();

static_assert(std::ranges::is_sorted(ELEMENTS, {}, &ElementName::name));

namespace detail {

// Every tag is looked up, so the lookup is a hash table built at compile time rather than a
// search of the ordered list: FNV-1a, open addressing with linear probing.
constexpr std::uint32_t name_hash(std::string_view name) {
    std::uint32_t hash = 2166136261U;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    return hash;
}

inline constexpr std::size_t SLOTS = 512;
static_assert(SLOTS >= 4 * ELEMENTS.size(), "probe sequences stay short");

// Each slot holds an element's position in ELEMENTS plus one, or 0 when empty.
inline constexpr auto ELEMENT_SLOTS = [] {
    std::array<std::uint8_t, SLOTS> slots{};
    for (std::size_t element = 0; element < ELEMENTS.size(); ++element) {
        std::size_t slot = name_hash(ELEMENTS[element].name) % SLOTS;
        while (slots[slot] != 0) {
            slot = (slot + 1) % SLOTS;
        }
        slots[slot] = static_cast<std::uint8_t>(element + 1);
    }
    return slots;
}();

}  // namespace detail

// The element's position in ELEMENTS, for tables indexed by element.
constexpr std::optional<std::size_t> find_element(std::string_view name) {
    for (std::size_t slot = detail::name_hash(name) % detail::SLOTS;;
         slot = (slot + 1) % detail::SLOTS) {
        const std::uint8_t entry = detail::ELEMENT_SLOTS[slot];
        if (entry == 0) {
            return std::nullopt;
        }
        if (ELEMENTS[entry - 1U].name == name) {
            return entry - 1U;
        }
    }
}

static_assert(
    [] {
        for (std::size_t element = 0; element < ELEMENTS.size(); ++element) {
            if (find_element(ELEMENTS[element].name) != element) {
                return false;
            }
        }
        return !find_element("unknown") && !find_element("");
    }(),
    "every element is found at its place, and no other name");

// For the elements the tree repair names in its rules, known to be in the table.
consteval std::size_t element(std::string_view name) {
    return find_element(name).value();
}

}  // namespace quorvel::html
