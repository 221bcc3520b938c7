/*
 * Answers the questions a Markdown writer asks of a start tag: whether its element is hidden or
 * furniture, what language its code is in, how a cell is aligned and which image it shows. The
 * functions look values up through attribute() and split class lists with any_class, whose
 * callback decides whether to go on. No state is kept. Returned views point into the attribute
 * values, so they last no longer than the parser's call unless copied.
 */
#include "attributes.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "markdown_chars.hpp"

namespace quorvel::gfm {

namespace {

// The class names that mark an element, sorted for a binary search.
constexpr std::pair<std::string_view, std::uint8_t> MARKED_CLASSES[] = {
    {"MJX_Assistive_MathML", FURNITURE_CLASS},
    {"MathJax", FURNITURE_CLASS},
    {"MathJax_CHTML", FURNITURE_CLASS},
    {"MathJax_Display", FURNITURE_CLASS},
    {"MathJax_Preview", FURNITURE_CLASS},
    {"MathJax_SVG", FURNITURE_CLASS},
    {"cnblogs_code_copy", FURNITURE_CLASS},
    {"cnblogs_code_toolbar", FURNITURE_CLASS},
    {"code-copy", FURNITURE_CLASS},
    {"code-snippet__line-index", FURNITURE_CLASS},
    {"copy-code-btn", FURNITURE_CLASS},
    {"hljs-button", FURNITURE_CLASS},
    {"hljs-ln-numbers", FURNITURE_CLASS},
    {"katex", KATEX_CLASS},
    {"katex-display", KATEX_DISPLAY_CLASS},
    {"pre-numbering", FURNITURE_CLASS},
    {"ztext-math", TEX_ATTRIBUTE_CLASS},
};

// The order is by byte, so capitals come before small letters. An entry added out of place stops
// the build here, where the binary search in mark_of would otherwise miss names silently.
static_assert(std::is_sorted(std::begin(MARKED_CLASSES), std::end(MARKED_CLASSES),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

// Class names of the element that holds one line of code, where a highlighter writes each line
// as an element of its own inside <pre>; sorted for a binary search.
constexpr std::string_view CODE_LINE_CLASSES[] = {
    "code-line",
    "code-snippet_outer",
    "line",
};

// has_class_among searches this table by halves, so it needs the same order.
static_assert(std::is_sorted(std::begin(CODE_LINE_CLASSES), std::end(CODE_LINE_CLASSES)));

// The attributes in which lazy-loading scripts keep an image's address, and its source set,
// in the order they are looked at.
constexpr std::string_view LAZY_SOURCES[] = {"data-lazy-src", "data-src", "data-original",
                                             "data-actualsrc"};
constexpr std::string_view LAZY_SOURCE_SETS[] = {"data-lazy-srcset", "data-srcset"};

// Calls `each` for every class name in a class attribute until it returns true.
template <typename Each>
bool any_class(std::string_view classes, Each&& each) {
    // Names reach `each` without white space and never empty: " a  b " gives "a", then "b". The
    // result tells whether a callback stopped the walk, which callers that collect something
    // ignore.
    std::size_t i = 0;
    while (i < classes.size()) {
        while (i < classes.size() && is_html_space(classes[i])) {
            ++i;
        }
        std::size_t end = i;
        while (end < classes.size() && !is_html_space(classes[end])) {
            ++end;
        }
        if (end > i && each(classes.substr(i, end - i))) {
            return true;
        }
        i = end;
    }
    return false;
}

// Whether the element has a class of the sorted table `names`.
bool has_class_among(Attributes attributes, std::span<const std::string_view> names) {
    const auto classes = attribute(attributes, "class");
    return classes && any_class(*classes, [&](std::string_view c) {
               return std::binary_search(names.begin(), names.end(), c);
           });
}

// The lower bound is only the first entry not below `name`, so it must still be compared. The
// match is exact, case included, and an unknown class gives 0, which leaves a set of marks
// unchanged when or-ed in.
std::uint8_t mark_of(std::string_view name) {
    const auto* const found =
        std::lower_bound(std::begin(MARKED_CLASSES), std::end(MARKED_CLASSES), name,
                         [](const auto& entry, std::string_view n) { return entry.first < n; });
    return found != std::end(MARKED_CLASSES) && found->first == name ? found->second : 0;
}

// The value of a CSS property in a style attribute, lower-cased and without white space
// (written into `value`), or false.
bool style_property(std::string_view style, std::string_view property, std::string& value) {
    // `property` must be given in lower case, as only the declared name is folded. " Display :
    // NONE " matches "display" and yields "none". When nothing matches, `value` is left as it was.
    std::size_t start = 0;
    while (start < style.size()) {
        std::size_t end = style.find(';', start);
        if (end == std::string_view::npos) {
            end = style.size();
        }
        const std::string_view declaration = style.substr(start, end - start);
        const std::size_t colon = declaration.find(':');
        if (colon != std::string_view::npos) {
            std::string name;
            for (const char c : declaration.substr(0, colon)) {
                if (!is_html_space(c)) {
                    name += character_classes::to_ascii_lower(c);
                }
            }
            if (name == property) {
                value.clear();
                for (const char c : declaration.substr(colon + 1)) {
                    if (!is_html_space(c)) {
                        value += character_classes::to_ascii_lower(c);
                    }
                }
                return true;
            }
        }
        // After the last declaration this is one past the size, which ends the loop.
        start = end + 1;
    }
    return false;
}

}  // namespace

// Names are compared as they are, relying on the parser to report them in lower case. Test the
// optional to learn whether the attribute is there, and its content only for the value: `<p
// hidden>` gives an empty view, not nothing.
std::optional<std::string_view> attribute(Attributes attributes, std::string_view name) {
    for (const HtmlAttribute& a : attributes) {
        if (a.name == name) {
            return a.value.value_or(std::string_view());
        }
    }
    return std::nullopt;
}

bool has_class(std::string_view classes, std::string_view name) {
    return any_class(classes, [&](std::string_view c) { return c == name; });
}

bool is_hidden(Attributes attributes) {
    // Presence alone counts, whatever the value.
    if (attribute(attributes, "hidden")) {
        return true;
    }
    const auto style = attribute(attributes, "style");
    std::string display;
    // A prefix is compared because white space is already gone: "none !important" arrives as
    // "none!important".
    return style && style_property(*style, "display", display) && display.starts_with("none");
}

std::uint8_t class_marks(std::string_view classes) {
    std::uint8_t marks = 0;
    // Returning false keeps the walk going, so the marks of several classes add up: "katex
    // MathJax" gives 4 | 1 = 5.
    any_class(classes, [&](std::string_view c) {
        marks |= mark_of(c);
        return false;
    });
    return marks;
}

// `marks` must come from class_marks on the same element; only the title is read here. That
// catches copy buttons known by their tooltip alone, compared byte for byte.
bool is_furniture(Attributes attributes, std::uint8_t marks) {
    if (marks & FURNITURE_CLASS) {
        return true;
    }
    const auto title = attribute(attributes, "title");
    return title && *title == "复制代码";
}

bool names_a_code_line(Attributes attributes) {
    return has_class_among(attributes, CODE_LINE_CLASSES);
}

std::string_view code_language(Attributes attributes) {
    // A filled data-lang wins over the classes; an empty one falls through to them.
    if (const auto lang = attribute(attributes, "data-lang"); lang && !lang->empty()) {
        return *lang;
    }
    const auto classes = attribute(attributes, "class");
    if (!classes) {
        return {};
    }
    std::string_view language;
    bool after_hljs = false;
    any_class(*classes, [&](std::string_view c) {
        for (const std::string_view prefix : {"language-", "lang-"}) {
            if (c.starts_with(prefix) && c.size() > prefix.size()) {
                // An explicit prefix ends the search and replaces a name already taken from after
                // "hljs": "hljs cpp language-c" gives "c". A bare "language-" names nothing and is
                // passed over.
                language = c.substr(prefix.size());
                return true;
            }
        }
        // Only the first class after "hljs" is taken, as later ones may be styling: "wide hljs js
        // dark" gives "js". This is a candidate until the list ends.
        if (after_hljs && language.empty() && !c.starts_with("hljs")) {
            language = c;
        }
        after_hljs = after_hljs || c == "hljs";
        return false;
    });
    // An info string ends at white space and may not hold a backtick.
    return language.find('`') == std::string_view::npos ? language : std::string_view();
}

// The two empty answers differ: nothing means the element is no highlight figure, an empty view
// that it is one without a named language.
std::optional<std::string_view> highlight_figure_language(Attributes attributes) {
    const auto classes = attribute(attributes, "class");
    if (!classes || !has_class(*classes, "highlight")) {
        return std::nullopt;
    }
    std::string_view language;
    any_class(*classes, [&](std::string_view c) {
        // The first class left over is the language, so "highlight hljs python" gives "python".
        if (c != "highlight" && c != "hljs" && c.find('`') == std::string_view::npos) {
            language = c;
            return true;
        }
        return false;
    });
    return language;
}

Alignment alignment_of(Attributes attributes) {
    std::string value;
    // An `align` attribute settles the matter alone: with a value not known below the result is
    // none, and the style is not consulted. The style's value comes already folded to lower case.
    if (const auto align = attribute(attributes, "align")) {
        for (const char c : *align) {
            value += character_classes::to_ascii_lower(c);
        }
    } else if (const auto style = attribute(attributes, "style");
               !style || !style_property(*style, "text-align", value)) {
        return Alignment::none;
    }
    if (value == "left") {
        return Alignment::left;
    }
    if (value == "center") {
        return Alignment::center;
    }
    return value == "right" ? Alignment::right : Alignment::none;
}

std::size_t number_attribute(Attributes attributes, std::string_view name, std::size_t fallback,
                             std::size_t largest) {
    const auto value = attribute(attributes, name);
    if (!value) {
        return fallback;
    }
    // from_chars skips no white space, hence the trim. It stops at the first character that is no
    // digit, so "50%" reads as 50.
    const std::string_view digits = trim_html_space(*value);
    std::size_t number = fallback;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    (void)end;
    // An empty, signed or overflowing value is an error and gives `fallback`, which is not held to
    // `largest`; with a limit of 100, "250" gives 100.
    return error == std::errc() ? std::min(number, largest) : fallback;
}

// Each round takes one address and its descriptor. In "a.jpg 480w, b.jpg 960w" the sizes are 480
// and 960, so b.jpg wins. The skipping loop stops on a byte of an address or at the end, so a
// round always moves on.
std::string_view largest_candidate(std::string_view source_set) {
    std::string_view best;
    double best_size = -1;
    std::size_t at = 0;
    while (at < source_set.size()) {
        while (at < source_set.size() && (is_html_space(source_set[at]) || source_set[at] == ',')) {
            ++at;
        }
        const std::size_t url_start = at;
        // Only white space ends an address, so commas inside it stay: "w_100,h_50/a.jpg 2x" is one
        // candidate.
        while (at < source_set.size() && !is_html_space(source_set[at])) {
            ++at;
        }
        std::string_view url = source_set.substr(url_start, at - url_start);
        // A comma right after the address ends the candidate without a descriptor.
        const bool described = !url.ends_with(',');
        while (url.ends_with(',')) {
            url.remove_suffix(1);
        }
        double size = 1;  // "1x" where no descriptor is given
        if (described) {
            const std::size_t end = std::min(source_set.find(',', at), source_set.size());
            const std::string_view descriptor = trim_html_space(source_set.substr(at, end - at));
            at = end;
            if (descriptor.ends_with('w') || descriptor.ends_with('x')) {
                const auto [rest, error] = std::from_chars(
                    descriptor.data(), descriptor.data() + descriptor.size() - 1, size);
                // The number must fill everything before the unit. The size is set back because
                // from_chars may already have stored the digits it did read.
                if (error != std::errc() || rest != descriptor.data() + descriptor.size() - 1) {
                    size = 1;
                }
            }
        }
        // Strictly greater, so the first of equal candidates is kept; starting from -1 lets even a
        // size of 0 be chosen.
        if (!url.empty() && !url.starts_with("data:") && size > best_size) {
            best = url;
            best_size = size;
        }
    }
    return best;
}

// The sources are tried from the most to the least telling: lazy addresses, lazy source sets, a
// plain src, srcset, then src again, flagged as a placeholder. An empty or inline lazy value does
// not count, and the search goes on.
ImageChoice choose_image_source(Attributes attributes) {
    // What a page's script puts in place of src: it names the image shown even where src
    // names another, a spinner or a low-resolution preview.
    for (const std::string_view lazy : LAZY_SOURCES) {
        if (const auto value = attribute(attributes, lazy)) {
            const std::string_view address = trim_html_space(*value);
            if (!address.empty() && !address.starts_with("data:")) {
                return {address, false};
            }
        }
    }
    for (const std::string_view lazy : LAZY_SOURCE_SETS) {
        if (const auto value = attribute(attributes, lazy)) {
            if (const std::string_view address = largest_candidate(*value); !address.empty()) {
                return {address, false};
            }
        }
    }
    const std::string_view src = trim_html_space(attribute(attributes, "src").value_or(""));
    // A match only sends the search on to srcset. With src "blank.gif" and srcset "a.jpg 1x, b.jpg
    // 2x" the choice is b.jpg, unflagged; with a plain src, srcset is never read.
    const bool placeholder = src.empty() || src.starts_with("data:") ||
                             src.find("placeholder") != std::string_view::npos ||
                             src.find("blank.gif") != std::string_view::npos ||
                             src.find("lazy") != std::string_view::npos;
    if (!placeholder) {
        return {src, false};
    }
    if (const auto set = attribute(attributes, "srcset")) {
        if (const std::string_view address = largest_candidate(*set); !address.empty()) {
            return {address, false};
        }
    }
    // With nothing else to go by, what src names is the only image there is, even when its
    // address merely looks like a placeholder's ("lazyload.png").
    return {src, true};
}

// For callers that have no use for the flag; the address is empty when the tag names no image at
// all.
std::string_view image_source(Attributes attributes) {
    return choose_image_source(attributes).address;
}

}  // namespace quorvel::gfm
