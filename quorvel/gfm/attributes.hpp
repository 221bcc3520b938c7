// Reading the attributes of a start tag: by name, class lists, hiding, code languages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "quorvel/html_events.hpp"
#include "quorvel/image_addresses.hpp"

namespace quorvel::gfm {

using Attributes = std::span<const HtmlAttribute>;

// The value of the attribute `name`: empty for one written without a value, nothing when the
// tag lacks it.
std::optional<std::string_view> attribute(Attributes attributes, std::string_view name);

bool has_class(std::string_view classes, std::string_view name);

// The classes that decide how the writer takes an element, as bits: one pass over the class
// list answers every question about them.
enum ClassMark : std::uint8_t {
    FURNITURE_CLASS = 1 << 0,      // see is_furniture
    TEX_ATTRIBUTE_CLASS = 1 << 1,  // Zhihu's formula, whose TeX is in data-tex
    KATEX_CLASS = 1 << 2,          // KaTeX's output, whose TeX is in an annotation
    KATEX_DISPLAY_CLASS = 1 << 3,  // KaTeX's wrapper of a display formula
};
std::uint8_t class_marks(std::string_view classes);

// `hidden`, or `display: none` in the style: never shown to a reader.
bool is_hidden(Attributes attributes);

// Page furniture that lives inside an article's markup: code line-number gutters, copy
// buttons and toolbars, and the rendered copies of formulas whose TeX is kept. `marks` are the
// class_marks of its class list.
bool is_furniture(Attributes attributes, std::uint8_t marks);

// A class that highlighters give the element holding one line of code ("line").
bool names_a_code_line(Attributes attributes);

// The language named by `class="language-x"`, `lang-x`, `hljs x`, or `data-lang`; empty when
// none is.
std::string_view code_language(Attributes attributes);

// For a figure of class "highlight", around the table a static site generator lays code out
// in, the language its other class names ("highlight js": "js"), empty when none does; nothing
// for any other element.
std::optional<std::string_view> highlight_figure_language(Attributes attributes);

enum class Alignment : unsigned char { none, left, center, right };
// From `align` or the style's `text-align`.
Alignment alignment_of(Attributes attributes);

// The number in the attribute `name`, at most `largest`; `fallback` when it is missing or not a
// number.
std::size_t number_attribute(Attributes attributes, std::string_view name, std::size_t fallback,
                             std::size_t largest);

// The address of the largest image of a `srcset` ("a.jpg 480w, b.jpg 960w" or "a.jpg, b.jpg
// 2x"), by width or pixel density; empty when it names none but inline data.
std::string_view largest_candidate(std::string_view source_set);

// The image an <img> stands for (see image_source), and whether that is only what a missing,
// inline or placeholder src gives: a <source> of the <picture> around it then names the image.
struct ImageChoice {
    std::string_view address;
    bool placeholder;
};
ImageChoice choose_image_source(Attributes attributes);

}  // namespace quorvel::gfm
