// Tables: their rows and cells handed to the renderer as a GitHub table, or the table written
// back as HTML where a GitHub table cannot hold it (a table inside it).

#include <algorithm>
#include <cstddef>
#include <vector>

#include "html_record.hpp"
#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

void GfmWriter::State::start_table(const ElementStart& element, std::uint32_t& flags) {
    if (table_open) {
        ++table.nested;
        table.as_html = true;
        flags |= ENDS_NESTED_TABLE;
        return;
    }
    block_boundary();
    if (inline_only > 0) {
        return;
    }
    open_table();
    table.as_html = false;
    table.nested = 0;
    table.in_highlight_figure = highlight_figures > 0;
    table.figure_language = table.in_highlight_figure ? highlight_language : std::string();
    table.gutter = table.code_cell_open = table.holds_code = table.loose_code = false;
    table.code.clear();
    table.code_info.clear();
    record.clear();
    append_start_tag(record, "table", element.attributes);
    flags |= ENDS_TABLE;
}

// Whether a row or cell starting now belongs to the table being written, rather than to a
// table inside it or to a cell's content.
bool GfmWriter::State::takes_table_parts() const {
    return table_open && table.nested == 0 && !cell_open && !table.code_cell_open;
}

void GfmWriter::State::start_table_cell(Attributes attributes, bool caption, std::uint32_t& flags) {
    MarkdownRenderer::start_cell(caption, alignment_of(attributes),
                                 number_attribute(attributes, "colspan", 1, 1000));
    ++inline_only;
    flags |= ENDS_CELL | ENDS_INLINE_ONLY | (caption ? std::uint32_t{ENDS_CAPTION} : 0u);
}

void GfmWriter::State::end_table() {
    append_end_tag(record, "table");
    close_table();
    if (table.holds_code) {
        write_code_table();
    } else if (table.as_html) {
        write_html_block(record);
    } else {
        write_table();
    }
    record.clear();
}

}  // namespace quorvel
