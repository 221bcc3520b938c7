// Reading the attributes of a start tag: by name, class lists, hiding, code languages.
#pragma once

#include <cstddef>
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

// `hidden`, or `display: none` in the style: never shown to a reader.
bool is_hidden(Attributes attributes);

// Page furniture that lives inside an article's markup: code line-number gutters, copy
// buttons and toolbars, and the rendered copies of formulas whose TeX is kept.
bool is_furniture(Attributes attributes);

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

}  // namespace quorvel::gfm
