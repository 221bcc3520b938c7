// What the start of each kind of element writes or opens, one handler a kind, and the table
// that picks the handler of an element's kind. Each sets the flags of what its end undoes.

#include <array>
#include <cstddef>
#include <iterator>
#include <string>

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

void GfmWriter::State::start_unmarked(const ElementStart&, std::uint32_t&) {}

void GfmWriter::State::start_block_element(const ElementStart& element, std::uint32_t& flags) {
    if (element.name == "figure") {
        start_highlight_figure(element.attributes, flags);
    }
    block_boundary();
    flags |= ENDS_BLOCK;
}

void GfmWriter::State::start_heading(const ElementStart& element, std::uint32_t& flags) {
    if (start_heading_of_level(element.name[1] - '0')) {
        flags |= ENDS_HEADING;
    }
    ++inline_only;
    flags |= ENDS_INLINE_ONLY;
}

void GfmWriter::State::start_blockquote(const ElementStart&, std::uint32_t& flags) {
    block_boundary();
    if (inline_only == 0 && push_container("> ", true)) {
        flags |= POPS_CONTAINER;
    }
    flags |= ENDS_BLOCK;
}

void GfmWriter::State::start_list_element(const ElementStart& element, std::uint32_t& flags) {
    const ListStart started =
        start_list(element.kind == ElementKind::ordered_list,
                   number_attribute(element.attributes, "start", 1, 999'999'999));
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
    flags |= ENDS_CODE;
}

void GfmWriter::State::start_line_break(const ElementStart&, std::uint32_t&) {
    write_line_break();
}

void GfmWriter::State::start_thematic_break(const ElementStart&, std::uint32_t&) {
    write_thematic_break();
}

void GfmWriter::State::start_picture(const ElementStart&, std::uint32_t& flags) {
    pictures.start_picture();
    flags |= ENDS_PICTURE;
}

void GfmWriter::State::start_picture_source(const ElementStart& element, std::uint32_t&) {
    pictures.source(element.attributes);
}

void GfmWriter::State::start_delimited_span(const ElementStart& element, std::uint32_t& flags) {
    const SpanKind span = element.kind == ElementKind::emphasis ? SpanKind::emphasis
                          : element.kind == ElementKind::strong ? SpanKind::strong
                                                                : SpanKind::strikethrough;
    push_span(span, "", "");
    flags |= POPS_SPAN;
}

void GfmWriter::State::start_kept_inline_html(const ElementStart& element, std::uint32_t& flags) {
    std::string opener = "<";
    opener += element.name;
    opener += '>';
    std::string closer = "</";
    closer += element.name;
    closer += '>';
    push_span(SpanKind::kept_html, opener, closer);
    flags |= POPS_SPAN;
}

void GfmWriter::State::start_table_foot(const ElementStart&, std::uint32_t& flags) {
    if (takes_table_parts() && start_foot()) {
        flags |= ENDS_TABLE_FOOT;
    }
}

void GfmWriter::State::start_table_row(const ElementStart&, std::uint32_t&) {
    if (takes_table_parts()) {
        start_row();
    } else {
        block_boundary();
    }
}

// A cell or caption of a table written as a GitHub table; elsewhere a block.
void GfmWriter::State::start_cell_element(const ElementStart& element, std::uint32_t& flags) {
    if (!takes_table_parts()) {
        block_boundary();
        flags |= ENDS_BLOCK;
    } else if (element.kind == ElementKind::table_cell && starts_code_cell(element.attributes)) {
        flags |= ENDS_CODE_CELL;
    } else {
        start_table_cell(element.attributes, element.kind == ElementKind::table_caption, flags);
    }
}

void GfmWriter::State::start_element_of_kind(const ElementStart& element, std::uint32_t& flags) {
    using Handler = void (State::*)(const ElementStart&, std::uint32_t&);
    // In the order of ElementKind.
    static constexpr Handler START_HANDLERS[] = {
        &State::start_unmarked,           // transparent
        &State::start_block_element,      // block
        &State::start_block_element,      // paragraph
        &State::start_heading,            // heading
        &State::start_blockquote,         // blockquote
        &State::start_list_element,       // unordered_list
        &State::start_list_element,       // ordered_list
        &State::start_list_item_element,  // list_item
        &State::start_code_element,       // preformatted
        &State::start_code_element,       // code
        &State::start_line_break,         // line_break
        &State::start_thematic_break,     // thematic_break
        &State::start_image,              // image
        &State::start_link,               // link
        &State::start_delimited_span,     // emphasis
        &State::start_delimited_span,     // strong
        &State::start_delimited_span,     // strikethrough
        &State::start_kept_inline_html,   // kept_inline_html
        &State::start_picture,            // picture
        &State::start_picture_source,     // picture_source
        &State::start_table,              // table
        &State::start_unmarked,           // table_head
        &State::start_table_foot,         // table_foot
        &State::start_table_row,          // table_row
        &State::start_cell_element,       // table_cell
        &State::start_cell_element,       // table_caption
        &State::start_details,            // details
        &State::start_unmarked,           // script
        &State::start_unmarked,           // dropped
    };
    static_assert(std::size(START_HANDLERS) == static_cast<std::size_t>(ElementKind::dropped) + 1,
                  "a handler for every kind of element");
    (this->*START_HANDLERS[static_cast<std::size_t>(element.kind)])(element, flags);
}

}  // namespace quorvel
