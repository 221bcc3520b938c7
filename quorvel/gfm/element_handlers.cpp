// What the start of each kind of element writes or opens, one handler a kind, and the switch
// that picks the handler of an element's kind. Each sets the flags of what its end undoes.

#include <cstddef>
#include <string>

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

// The handlers here add to the flags that start() pushes as the element's frame once they return;
// end() pops that frame and undo_frame takes the steps back.
void GfmWriter::State::start_block_element(const ElementStart& element, std::uint32_t& flags) {
    if (element.name == "figure") {
        // Passed the flags so that it can record its own undoing. A figure is still a block like
        // the others, so the boundary below applies to it too.
        start_highlight_figure(element.attributes, flags);
    }
    block_boundary();
    flags |= ENDS_BLOCK;
}

void GfmWriter::State::start_heading(const ElementStart& element, std::uint32_t& flags) {
    // Only h1 to h6 are looked up as headings, so the second character is a digit from 1 to 6:
    // "h3" gives '3' - '0' = 3.
    if (start_heading_of_level(element.name[1] - '0')) {
        flags |= ENDS_HEADING;
    }
    // Counted even when no heading was started, and flagged the same way, so that each increment
    // is matched by one decrement at the end.
    ++inline_only;
    flags |= ENDS_INLINE_ONLY;
}

void GfmWriter::State::start_blockquote(const ElementStart&, std::uint32_t& flags) {
    block_boundary();
    // The boundary comes first so that text before the quote ends on lines without its prefix.
    // Where only inline content fits, no container is pushed and the quote is just a block.
    if (inline_only == 0 && push_container("> ", true)) {
        flags |= POPS_CONTAINER;
    }
    flags |= ENDS_BLOCK;
}

void GfmWriter::State::start_list_element(const ElementStart& element, std::uint32_t& flags) {
    // A list marker in GitHub's Markdown has at most nine digits, hence the upper limit on the
    // start number.
    const ListStart started =
        start_list(element.kind == ElementKind::ordered_list,
                   number_attribute(element.attributes, "start", 1, 999'999'999));
    // The list and its container are flagged apart because either can be missing, and the end must
    // pop only what was pushed.
    flags |=
        (started.list ? POPS_LIST : 0u) | (started.container ? POPS_CONTAINER : 0u) | ENDS_BLOCK;
}

void GfmWriter::State::start_list_item_element(const ElementStart&, std::uint32_t& flags) {
    if (start_list_item()) {
        flags |= POPS_CONTAINER | ENDS_LIST_ITEM;
    }
    flags |= ENDS_BLOCK;
}

void GfmWriter::State::start_code_element(const ElementStart& element, std::uint32_t& flags) {
    start_code(element.kind, element.attributes);
    // Undone by end_code_frame, which end() calls before undo_frame; undo_frame itself does not
    // look at this flag.
    flags |= ENDS_CODE;
}

void GfmWriter::State::start_picture(std::uint32_t& flags) {
    pictures.start_picture();
    flags |= ENDS_PICTURE;
}

void GfmWriter::State::start_picture_source(const ElementStart& element) {
    pictures.source(element.attributes);
}

void GfmWriter::State::start_delimited_span(const ElementStart& element, std::uint32_t& flags) {
    const SpanKind span = element.kind == ElementKind::emphasis ? SpanKind::emphasis
                          : element.kind == ElementKind::strong ? SpanKind::strong
                                                                : SpanKind::strikethrough;
    // The texts are empty because write_openers and close_span take the delimiters from the kind,
    // as Markdown or as HTML. A span inside one of the same kind is pushed inactive and writes
    // nothing, but it must still be popped.
    push_span(span, "", "");
    flags |= POPS_SPAN;
}

void GfmWriter::State::start_kept_inline_html(const ElementStart& element, std::uint32_t& flags) {
    // The tags are rebuilt from the name alone, so attributes are lost: sup gives "<sup>" and
    // "</sup>". push_span copies both strings, so these locals may go.
    std::string opener = "<";
    opener += element.name;
    opener += '>';
    std::string closer = "</";
    closer += element.name;
    closer += '>';
    push_span(SpanKind::kept_html, opener, closer);
    flags |= POPS_SPAN;
}

void GfmWriter::State::start_table_foot(std::uint32_t& flags) {
    // start_foot refuses a second foot. Without the flag, its end leaves the recorded end of the
    // first one alone.
    if (takes_table_parts() && start_foot()) {
        flags |= ENDS_TABLE_FOOT;
    }
}

void GfmWriter::State::start_table_row() {
    if (takes_table_parts()) {
        // Needs no flag: a row is only the index of its first cell, and ends where the next
        // begins. After a row of three cells, the next is recorded as 3.
        start_row();
    } else {
        block_boundary();
    }
}

// A cell or caption of a table written as a GitHub table; elsewhere a block.
void GfmWriter::State::start_cell_element(const ElementStart& element, std::uint32_t& flags) {
    if (!takes_table_parts()) {
        block_boundary();
        // Set in this branch alone, as a cell of a GitHub table is closed by end_cell instead.
        flags |= ENDS_BLOCK;
    } else if (element.kind == ElementKind::table_cell && starts_code_cell(element.attributes)) {
        flags |= ENDS_CODE_CELL;
    } else {
        start_table_cell(element.attributes, element.kind == ElementKind::table_caption, flags);
    }
}

// A switch rather than a table of handlers: every element's start passes here, and the handlers
// it names directly are taken into it.
void GfmWriter::State::start_element_of_kind(const ElementStart& element, std::uint32_t& flags) {
    // There is no default, so a compiler that warns about unhandled enumerators points out a kind
    // added without a case.
    switch (element.kind) {
        case ElementKind::block:
        case ElementKind::paragraph:
            return start_block_element(element, flags);
        case ElementKind::heading:
            return start_heading(element, flags);
        case ElementKind::blockquote:
            return start_blockquote(element, flags);
        case ElementKind::unordered_list:
        case ElementKind::ordered_list:
            return start_list_element(element, flags);
        case ElementKind::list_item:
            return start_list_item_element(element, flags);
        case ElementKind::preformatted:
        case ElementKind::code:
            return start_code_element(element, flags);
        case ElementKind::line_break:
            return write_line_break();
        case ElementKind::thematic_break:
            return write_thematic_break();
        case ElementKind::image:
            return start_image(element, flags);
        case ElementKind::link:
            return start_link(element, flags);
        case ElementKind::emphasis:
        case ElementKind::strong:
        case ElementKind::strikethrough:
            return start_delimited_span(element, flags);
        case ElementKind::kept_inline_html:
            return start_kept_inline_html(element, flags);
        case ElementKind::picture:
            return start_picture(flags);
        case ElementKind::picture_source:
            return start_picture_source(element);
        case ElementKind::table:
            return start_table(element, flags);
        case ElementKind::table_foot:
            return start_table_foot(flags);
        case ElementKind::table_row:
            return start_table_row();
        case ElementKind::table_cell:
        case ElementKind::table_caption:
            return start_cell_element(element, flags);
        case ElementKind::details:
            // start() counts details nested in an open one itself, so from there only the
            // outermost arrives.
            return start_details(flags);
        // These leave the flags as they are, yet start() still pushes a frame, which keeps starts
        // and ends paired. Scripts and dropped elements are dealt with before start() gets here.
        case ElementKind::transparent:
        case ElementKind::table_head:
        case ElementKind::script:
        case ElementKind::dropped:
            return;
    }
}

}  // namespace quorvel
