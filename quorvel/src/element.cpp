#include <algorithm>
#include <string>
#include <utility>

#include "matcher.hpp"
#include "quorvel/quorvel.hpp"
#include "tables.hpp"

namespace quorvel {
namespace {

using detail::CompiledRow;
using detail::InlineForm;
using detail::Match;

// What the block kind changes in the inline rewriting.
struct BlockContext {
    bool ordered_list;  // list items are numbered "1. " instead of "- "
    bool table_head;    // line feeds go at the "tr" row
    bool table_row;     // line feeds go at the "td" and "th" rows

    explicit BlockContext(std::string_view tag)
        : ordered_list(tag == "ol"), table_head(tag == "thead"), table_row(tag == "tr") {}

    // Cells and rows are written on one line each, so their content loses its line feeds first,
    // whether or not the row has a match.
    bool drops_line_feeds_at(std::string_view kind) const {
        return (table_head && kind == "tr") || (table_row && (kind == "td" || kind == "th"));
    }
};

void append_rewritten(const CompiledRow& row, const BlockContext& block, std::string_view text,
                      const Match& match, std::string& out) {
    switch (row.form) {
        case InlineForm::link:
        case InlineForm::image:
            out += row.form == InlineForm::image ? "![" : "[";
            out += match.group(text, 1);
            out += "](";
            out += match.group(text, 0);
            out += ")";
            return;
        case InlineForm::affixes:
            // Every other case is the kind's own prefix and suffix ("- " for an item, "|" for
            // a cell, a line feed after a row), except items of an ordered list.
            if (block.ordered_list && row.kind == "li") {
                out += "1. ";
                out += match.group(text, 0);
                return;
            }
            out += row.markdown->prefix;
            if (row.pattern.group_count > 0) out += match.group(text, 0);
            out += row.markdown->suffix;
            return;
    }
}

}  // namespace

Element::Element(std::size_t start_pos, std::size_t end_pos, std::string content, std::string tag,
                 bool is_block)
    : start_pos(start_pos),
      end_pos(end_pos),
      content(std::move(content)),
      tag(std::move(tag)),
      is_block(is_block) {
    if (this->is_block) parse_inline();
}

std::string Element::render() const {
    const MarkdownRow* row = detail::find_markdown_row(tag);
    if (row == nullptr) throw std::out_of_range("no Markdown form for the kind \"" + tag + "\"");
    std::string text;
    text.reserve(row->prefix.size() + content.size() + row->suffix.size());
    text += row->prefix;
    text += content;
    text += row->suffix;
    return text;
}

void Element::parse_inline() {
    const BlockContext block(tag);
    for (const CompiledRow& row : detail::INLINE_ROWS) {
        if (block.drops_line_feeds_at(row.kind)) std::erase(content, '\n');
        const std::string_view text = content;
        detail::replace_matches(text, row.pattern, detail::Mode::line, content,
                                [&](const Match& match, std::string& out) {
                                    append_rewritten(row, block, text, match, out);
                                });
    }
}

}  // namespace quorvel
