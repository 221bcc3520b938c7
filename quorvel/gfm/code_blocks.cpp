// Code elements: the text of a pre or code is collected whole, with the line ends its line
// elements stand for, and handed to the renderer when the element ends.

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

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

// An element inside the code being collected: a pre or code of the loose text of a code cell
// takes over the collecting, anything else marks lines at most.
void GfmWriter::State::start_inside_code(const ElementStart& element) {
    std::uint32_t flags = 0;
    if (table.loose_code &&
        (element.kind == ElementKind::preformatted || element.kind == ElementKind::code)) {
        start_code_in_cell(element.kind, element.attributes);
        flags |= ENDS_CODE;
    } else {
        start_in_code(element.kind, element.attributes, flags);
    }
    frames.push(flags);
}

// The end of an element that collects code, or of one inside it: the code collected is written
// when its own element ends.
void GfmWriter::State::end_code_frame(std::uint32_t flags) {
    if (flags & ENDS_CODE_CELL) {
        end_code_cell();
    }
    if (code != Code::none && !(flags & ENDS_CODE)) {
        end_in_code(flags);
    }
    if (!(flags & ENDS_CODE)) {
        return;
    }
    const Code ended = code;
    code = Code::none;
    if (table.code_cell_open) {
        end_code_in_cell();
    } else if (ended == Code::block) {
        block_boundary();
        write_code_block(code_text, code_info);
    } else {
        write_inline_code(code_text);
    }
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
