// What the end of an element undoes: the steps its start set a flag for, in a fixed order.

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

// A cell's content ends before its row goes on, spans close before the block around them ends,
// and a block ends before the quote or list item whose lines it is on. The steps are written out
// rather than looked up in a table, as every element's end takes them.
void GfmWriter::State::undo_frame(std::uint32_t flags) {
    if (flags & ENDS_DISPLAY_MATH) {
        --display_wrappers;
    }
    if (flags & ENDS_HIGHLIGHT_FIGURE) {
        --highlight_figures;
    }
    if (flags & ENDS_CELL) {
        end_cell((flags & ENDS_CAPTION) != 0);
    } else if (flags & ENDS_HEADING) {
        end_heading();
    }
    if (flags & ENDS_INLINE_ONLY) {
        --inline_only;
    }
    if (flags & POPS_SPAN) {
        pop_span();
    }
    if (flags & ENDS_BLOCK) {
        block_boundary();
    }
    if (flags & POPS_CONTAINER) {
        pop_container();
    }
    if (flags & ENDS_LIST_ITEM) {
        end_list_item();
    }
    if (flags & POPS_LIST) {
        end_list();
    }
    if (flags & ENDS_PICTURE) {
        pictures.end_picture();
    }
    if (flags & ENDS_TABLE_FOOT) {
        end_foot();
    }
    if (flags & ENDS_NESTED_TABLE) {
        --table.nested;
    }
    if (flags & ENDS_TABLE) {
        end_table();
    }
}

}  // namespace quorvel
