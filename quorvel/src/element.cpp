/*
 * Holds one matched element on its own: construction rewrites a block's inline markup once, and
 * rendering then only wraps the stored content in its kind's affixes.
 */
#include <stdexcept>
#include <string>
#include <utility>

#include "inline_rewrite.hpp"
#include "quorvel/quorvel.hpp"
#include "tables.hpp"

namespace quorvel {

Element::Element(std::size_t start_pos, std::size_t end_pos, std::string content, std::string tag,
                 bool is_block)
    : start_pos(start_pos),
      end_pos(end_pos),
      content(std::move(content)),
      tag(std::move(tag)),
      is_block(is_block) {
    // The parameters content and tag are moved from by now; parse_inline() works on the members.
    if (this->is_block)
        parse_inline();
}

std::string Element::render() const {
    // Kinds such as "a" and "img" have no row in MARKDOWN, so rendering them throws.
    const std::size_t index = detail::find_markdown_row(tag);
    if (index == detail::NO_MARKDOWN_ROW)
        throw std::out_of_range("no Markdown form for the kind \"" + tag + "\"");
    std::string text;
    // For "h2" and content "Hi" this gives "\n## Hi\n".
    const MarkdownRow& row = MARKDOWN[index];
    text.reserve(row.prefix.size() + content.size() + row.suffix.size());
    text += row.prefix;
    text += content;
    text += row.suffix;
    return text;
}

void Element::parse_inline() {
    detail::rewrite_inline(content, detail::inline_context(tag));
}

}  // namespace quorvel
