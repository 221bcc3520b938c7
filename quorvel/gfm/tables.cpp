// GitHub tables: cells collected while the table is read and laid out at its end, or the
// table written back as HTML where a table cannot hold it.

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
    table_open = true;
    table.as_html = false;
    table.nested = 0;
    cell_open = false;
    table.cells.clear();
    table.rows.clear();
    table.foot_begin = table.foot_end = SIZE_MAX;
    table.caption_begin = table.caption_end = 0;
    table.in_highlight_figure = highlight_figures > 0;
    table.figure_language = table.in_highlight_figure ? highlight_language : std::string();
    table.gutter = table.code_cell_open = table.holds_code = table.loose_code = false;
    table.code.clear();
    table.code_info.clear();
    table.content_start = out.size();
    record.clear();
    append_start_tag(record, "table", element.attributes);
    flags |= ENDS_TABLE;
}

// Whether a row or cell starting now belongs to the table being written, rather than to a
// table inside it or to a cell's content.
bool GfmWriter::State::takes_table_parts() const {
    return table_open && table.nested == 0 && !cell_open && !table.code_cell_open;
}

void GfmWriter::State::start_row() {
    table.rows.push_back(table.cells.size());
}

void GfmWriter::State::start_cell(Attributes attributes, bool caption, std::uint32_t& flags) {
    if (!caption && table.rows.empty()) {
        start_row();
    }
    cell_open = true;
    segment = Segment::cell;
    at_segment_start = true;
    at_line_start = false;
    pending_space = false;
    pending_breaks = 0;
    last_markup_end = out.size();
    openers_pending = 0;
    for (const Span& s : spans) {
        openers_pending += s.active ? 1 : 0;
    }
    if (caption) {
        table.caption_begin = out.size();
    } else {
        table.cells.push_back({out.size(), out.size(), alignment_of(attributes),
                               number_attribute(attributes, "colspan", 1, 1000)});
        table.cells.back().columns = std::max<std::size_t>(table.cells.back().columns, 1);
    }
    ++inline_only;
    flags |= ENDS_CELL | ENDS_INLINE_ONLY | (caption ? std::uint32_t{ENDS_CAPTION} : 0u);
}

void GfmWriter::State::end_cell(bool caption) {
    end_segment();
    cell_open = false;
    if (caption) {
        table.caption_end = out.size();
    } else {
        table.cells.back().end = out.size();
    }
}

// A browser shows the foot of a table below its body wherever the page puts it: its rows, and
// their cells, go last.
void GfmWriter::State::move_foot_last() {
    std::vector<std::size_t>& rows = table.rows;
    const std::size_t foot_end = std::min(table.foot_end, rows.size());
    if (table.foot_begin >= foot_end || foot_end == rows.size()) {
        return;
    }
    std::vector<TableCell>& cells = table.cells;
    const std::size_t first_cell = rows[table.foot_begin];
    const std::size_t end_cell = rows[foot_end];
    std::rotate(cells.begin() + static_cast<std::ptrdiff_t>(first_cell),
                cells.begin() + static_cast<std::ptrdiff_t>(end_cell), cells.end());
    std::vector<std::size_t> foot(rows.begin() + static_cast<std::ptrdiff_t>(table.foot_begin),
                                  rows.begin() + static_cast<std::ptrdiff_t>(foot_end));
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(table.foot_begin),
               rows.begin() + static_cast<std::ptrdiff_t>(foot_end));
    const std::size_t foot_cells = end_cell - first_cell;
    for (std::size_t i = table.foot_begin; i < rows.size(); ++i) {
        rows[i] -= foot_cells;
    }
    for (const std::size_t start : foot) {
        rows.push_back(start - first_cell + cells.size() - foot_cells);
    }
}

void GfmWriter::State::end_table() {
    table_open = false;
    append_end_tag(record, "table");
    table_content.assign(out, table.content_start);
    out.resize(table.content_start);
    for (TableCell& c : table.cells) {
        c.begin -= table.content_start;
        c.end -= table.content_start;
    }
    if (table.caption_end > table.caption_begin) {
        ensure_segment();
        out += std::string_view(table_content)
                   .substr(table.caption_begin - table.content_start,
                           table.caption_end - table.caption_begin);
        end_segment();
    }
    move_foot_last();
    // Rows without cells have no place in the table.
    table.rows.erase(std::unique(table.rows.begin(), table.rows.end()), table.rows.end());
    while (!table.rows.empty() && table.rows.back() == table.cells.size()) {
        table.rows.pop_back();
    }
    if (table.holds_code) {
        write_code_table();
    } else if (table.as_html) {
        begin_block(false);
        out += record;
        end_block();
    } else if (!table.rows.empty()) {
        begin_block(false);
        std::string prefix;
        append_prefix(prefix, false);
        append_table(out, table_content, table.cells, table.rows, prefix);
        end_block();
    }
    record.clear();
}

}  // namespace quorvel
