// What the end of an element undoes, step by step in a fixed order, each step taken when the
// element's start set its flag.

#include <iterator>
#include <utility>

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

void GfmWriter::State::end_display_wrapper(std::uint32_t) {
    --display_wrappers;
}

void GfmWriter::State::end_highlight_figure(std::uint32_t) {
    --highlight_figures;
}

void GfmWriter::State::end_cell_frame(std::uint32_t flags) {
    end_cell((flags & ENDS_CAPTION) != 0);
}

void GfmWriter::State::end_heading_frame(std::uint32_t) {
    end_heading();
}

void GfmWriter::State::end_inline_only(std::uint32_t) {
    --inline_only;
}

void GfmWriter::State::end_span(std::uint32_t) {
    pop_span();
}

void GfmWriter::State::end_block_frame(std::uint32_t) {
    block_boundary();
}

void GfmWriter::State::end_container(std::uint32_t) {
    pop_container();
}

void GfmWriter::State::end_item_frame(std::uint32_t) {
    end_list_item();
}

void GfmWriter::State::end_list_frame(std::uint32_t) {
    end_list();
}

void GfmWriter::State::end_picture(std::uint32_t) {
    pictures.end_picture();
}

void GfmWriter::State::end_table_foot(std::uint32_t) {
    end_foot();
}

void GfmWriter::State::end_nested_table(std::uint32_t) {
    --table.nested;
}

void GfmWriter::State::end_table_frame(std::uint32_t) {
    end_table();
}

void GfmWriter::State::undo_frame(std::uint32_t flags) {
    // A cell's content ends before its row goes on, spans close before the block around them
    // ends, and a block ends before the quote or list item whose lines it is on.
    static constexpr std::pair<FrameFlag, void (State::*)(std::uint32_t)> END_STEPS[] = {
        {ENDS_DISPLAY_MATH, &State::end_display_wrapper},
        {ENDS_HIGHLIGHT_FIGURE, &State::end_highlight_figure},
        {ENDS_CELL, &State::end_cell_frame},
        {ENDS_HEADING, &State::end_heading_frame},
        {ENDS_INLINE_ONLY, &State::end_inline_only},
        {POPS_SPAN, &State::end_span},
        {ENDS_BLOCK, &State::end_block_frame},
        {POPS_CONTAINER, &State::end_container},
        {ENDS_LIST_ITEM, &State::end_item_frame},
        {POPS_LIST, &State::end_list_frame},
        {ENDS_PICTURE, &State::end_picture},
        {ENDS_TABLE_FOOT, &State::end_table_foot},
        {ENDS_NESTED_TABLE, &State::end_nested_table},
        {ENDS_TABLE, &State::end_table_frame},
    };
    for (const auto& [flag, step] : END_STEPS) {
        if (flags & flag) {
            (this->*step)(flags);
        }
    }
}

}  // namespace quorvel
