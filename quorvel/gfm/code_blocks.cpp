// Inline code and fenced code blocks: the text is collected whole, since the backtick
// run or fence depends on what is inside.

#include <algorithm>

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

namespace {

std::size_t longest_backtick_run(std::string_view text) {
    std::size_t longest = 0;
    std::size_t start = text.find('`');
    while (start != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_not_of('`', start), text.size());
        longest = std::max(longest, end - start);
        start = text.find('`', end);
    }
    return longest;
}

}  // namespace

void GfmWriter::State::write_inline_code(std::string_view code) {
    std::string collapsed;
    append_collapsed(code, [&](std::string_view word) { collapsed += word; });
    if (collapsed.empty() || !begin_markup()) {
        return;
    }
    const std::string fence(longest_backtick_run(collapsed) + 1, '`');
    // In the text of a link, a "]:" in the code would end the link's "[" as the label of a link
    // reference definition when the link starts a paragraph, since a reader looks for those
    // before it looks for code. With a space before the closing backtick whatever follows the
    // "]:" is no longer a definition's destination alone on its line; a reader strips the
    // padding again. A "]:" that ends the code has only the padding after it, so the
    // destination would be the closing backticks and what follows up to the link's "](url)":
    // the link's own destination then starts after a space, which leaves that word an
    // unbalanced "(" and so no destination, and which a reader skips in the link.
    const auto link = std::find_if(spans.begin(), spans.end(), [](const Span& s) {
        return s.kind == SpanKind::link && s.active;
    });
    const bool in_link = link != spans.end();
    if (in_link && collapsed.ends_with("]:")) {
        link->spaced_destination = true;
    }
    const bool padded = collapsed.front() == '`' || collapsed.back() == '`' ||
                        (in_link && collapsed.find("]:") != std::string::npos);
    out += fence;
    out += padded ? " " : "";
    out += collapsed;
    out += padded ? " " : "";
    out += fence;
    end_markup();
}

void GfmWriter::State::write_code_block() {
    std::string_view code = code_text;
    if (code.starts_with("\r\n")) {
        code.remove_prefix(2);
    } else if (code.starts_with('\n')) {
        code.remove_prefix(1);
    }
    // The line end of the last line; blank lines before it are part of the code.
    if (code.ends_with('\n')) {
        code.remove_suffix(code.ends_with("\r\n") ? 2 : 1);
    }
    begin_block(false);
    const std::string fence(std::max<std::size_t>(3, longest_backtick_run(code) + 1), '`');
    out += fence;
    out += code_info;
    std::string prefix;
    append_prefix(prefix, false);
    std::string_view blank_prefix = prefix;
    while (!blank_prefix.empty() && blank_prefix.back() == ' ') {
        blank_prefix.remove_suffix(1);
    }
    std::size_t start = 0;
    while (start <= code.size() && !code.empty()) {
        std::size_t end = code.find('\n', start);
        if (end == std::string_view::npos) {
            end = code.size();
        }
        std::string_view line = code.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        out += '\n';
        out += line.empty() ? blank_prefix : std::string_view(prefix);
        out += line;
        start = end + 1;
    }
    out += '\n';
    out += prefix;
    out += fence;
    end_block();
}

void GfmWriter::State::start_code(ElementKind kind, Attributes attributes) {
    // In the code cell of a code table a bare code is the block too.
    const bool block = kind == ElementKind::preformatted || table.code_cell_open;
    code = block && inline_only == 0 ? Code::block : Code::inline_span;
    code_text.clear();
    code_info = code_language(attributes);
    code_depth = 0;
    code_line_start = SIZE_MAX;
    last_code_line = {};
}

// Inside code only line structure counts.
void GfmWriter::State::start_in_code(ElementKind kind, Attributes attributes,
                                     std::uint32_t& flags) {
    ++code_depth;
    if (kind == ElementKind::line_break) {
        code_text += '\n';
    } else if (kind == ElementKind::code && code_info.empty()) {
        code_info = code_language(attributes);
    } else if (kind == ElementKind::block || kind == ElementKind::paragraph ||
               kind == ElementKind::list_item || kind == ElementKind::table_row) {
        flags |= ENDS_CODE_LINE;
    }
    const bool line_element = kind == ElementKind::code ||
                              (kind == ElementKind::transparent && names_a_code_line(attributes));
    if (code != Code::block || !line_element) {
        return;
    }
    // Only a sibling with nothing between them: spans that are tokens of one line sit apart
    // or inside a line, and text between two codes belongs to the same line.
    if (last_code_line.needs_break && last_code_line.depth == code_depth &&
        last_code_line.end == code_text.size()) {
        code_text += '\n';
    }
    code_line_start = code_text.size();
    flags |= ENDS_LINE_ELEMENT;
}

void GfmWriter::State::end_in_code(std::uint32_t flags) {
    if (flags & ENDS_CODE_LINE && !code_text.empty() && code_text.back() != '\n') {
        code_text += '\n';
    }
    if (flags & ENDS_LINE_ELEMENT) {
        // An empty line element is a blank line, which still needs its line end.
        last_code_line = {
            .depth = code_depth,
            .end = code_text.size(),
            .needs_break = code_text.size() == code_line_start || !code_text.ends_with('\n')};
        code_line_start = SIZE_MAX;
    } else if (code_depth < last_code_line.depth) {
        last_code_line = {};  // the parent of the last line ended: what follows is no sibling
    }
    --code_depth;
}

}  // namespace quorvel
