#include "html_record.hpp"

#include <algorithm>

#include "markdown_chars.hpp"

namespace quorvel::gfm {

namespace {

constexpr std::string_view VOID_ELEMENTS[] = {"area",   "base",  "br",    "col",  "embed",
                                              "hr",     "img",   "input", "link", "meta",
                                              "source", "track", "wbr"};

bool is_void(std::string_view name) {
    return std::find(std::begin(VOID_ELEMENTS), std::end(VOID_ELEMENTS), name) !=
           std::end(VOID_ELEMENTS);
}

void append_escaped(std::string& out, std::string_view text, bool in_attribute) {
    bool space = false;
    for (const char c : text) {
        if (is_html_space(c)) {
            space = true;
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += in_attribute ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
    if (space) {
        out += ' ';
    }
}

}  // namespace

void append_start_tag(std::string& out, std::string_view name, Attributes attributes) {
    out += '<';
    out += name;
    for (const HtmlAttribute& a : attributes) {
        out += ' ';
        out += a.name;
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
