/*
 * Builds HTML in a string the caller owns, one start tag, end tag or piece of text at a time.
 * Attribute values and text share one escaping routine, which copies untouched stretches whole and
 * stops at white space and at bytes with a meaning in HTML. Nothing is remembered between calls,
 * so the caller must pair and nest the tags.
 */
#include "html_record.hpp"

#include <algorithm>

#include "markdown_chars.hpp"
#include "quorvel/core/html_escaping.hpp"

namespace quorvel::gfm {

namespace {

constexpr std::string_view VOID_ELEMENTS[] = {"area",   "base",  "br",    "col",  "embed",
                                              "hr",     "img",   "input", "link", "meta",
                                              "source", "track", "wbr"};

// The comparison is exact, so names must come in lower case: "br" is found, "BR" is not.
bool is_void(std::string_view name) {
    return std::find(std::begin(VOID_ELEMENTS), std::end(VOID_ELEMENTS), name) !=
           std::end(VOID_ELEMENTS);
}

// `text` escaped for HTML, each run of white space as one space.
void append_escaped(std::string& out, std::string_view text, bool in_attribute) {
    // Everything before `run` is already written or dropped; [run, i) waits to be copied in one
    // piece.
    std::size_t run = 0;
    std::size_t i = 0;
    while ((i = find_text_byte(text, i, WHITE_SPACE | HTML_ESCAPED)) < text.size()) {
        const char c = text[i];
        // For "a \n b" the first space has white space after it, so it falls through and the whole
        // run becomes one space.
        if (c == ' ' && (i + 1 == text.size() || !is_html_space(text[i + 1]))) {
            ++i;  // a lone space stays as it is
            continue;
        }
        out.append(text.substr(run, i - run));
        if (is_html_space(c)) {
            out += ' ';
            while (i < text.size() && is_html_space(text[i])) {
                ++i;
            }
        } else {
            core::append_html_escaped(out, text.substr(i, 1), in_attribute);
            ++i;
        }
        run = i;
    }
    out.append(text.substr(run));
}

}  // namespace

void append_start_tag(std::string& out, std::string_view name, Attributes attributes) {
    out += '<';
    out += name;
    for (const HtmlAttribute& a : attributes) {
        out += ' ';
        out += a.name;
        // An attribute without a value is written as its bare name.
        if (a.value) {
            out += "=\"";
            append_escaped(out, *a.value, true);
            out += '"';
        }
    }
    out += '>';
}

void append_end_tag(std::string& out, std::string_view name) {
    if (is_void(name)) {
        return;
    }
    out += "</";
    out += name;
    out += '>';
}

void append_html_text(std::string& out, std::string_view text) {
    append_escaped(out, text, false);
}

}  // namespace quorvel::gfm
