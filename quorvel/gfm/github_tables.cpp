// The GitHub table being written: its cells go to the output as they come, and at its end
// they are taken out again and laid out in rows, with the caption above and the foot last.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "markdown_renderer.hpp"

namespace quorvel::gfm {

void MarkdownRenderer::open_table() {
    table_open = true;
    cell_open = false;
    grid.cells.clear();
    grid.rows.clear();
    grid.foot_begin = grid.foot_end = SIZE_MAX;
    grid.caption_begin = grid.caption_end = 0;
    grid.content_start = out.size();
}

void MarkdownRenderer::start_row() {
    grid.rows.push_back(grid.cells.size());
}

void MarkdownRenderer::start_cell(bool caption, Alignment alignment, std::size_t columns) {
    if (!caption && grid.rows.empty()) {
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
        grid.caption_begin = out.size();
    } else {
        grid.cells.push_back(
            {out.size(), out.size(), alignment, std::max<std::size_t>(columns, 1)});
    }
}

void MarkdownRenderer::end_cell(bool caption) {
    end_segment();
    cell_open = false;
    if (caption) {
        grid.caption_end = out.size();
    } else {
        grid.cells.back().end = out.size();
    }
}

// A browser shows the foot of a table below its body wherever the page puts it: its rows, and
// their cells, go last.
void MarkdownRenderer::move_foot_last() {
    std::vector<std::size_t>& rows = grid.rows;
    const std::size_t foot_end = std::min(grid.foot_end, rows.size());
    if (grid.foot_begin >= foot_end || foot_end == rows.size()) {
        return;
    }
    std::vector<TableCell>& cells = grid.cells;
    const std::size_t first_cell = rows[grid.foot_begin];
    const std::size_t end_cell = rows[foot_end];
    std::rotate(cells.begin() + static_cast<std::ptrdiff_t>(first_cell),
                cells.begin() + static_cast<std::ptrdiff_t>(end_cell), cells.end());
    std::vector<std::size_t> foot(rows.begin() + static_cast<std::ptrdiff_t>(grid.foot_begin),
                                  rows.begin() + static_cast<std::ptrdiff_t>(foot_end));
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(grid.foot_begin),
               rows.begin() + static_cast<std::ptrdiff_t>(foot_end));
    const std::size_t foot_cells = end_cell - first_cell;
    for (std::size_t i = grid.foot_begin; i < rows.size(); ++i) {
        rows[i] -= foot_cells;
    }
    for (const std::size_t start : foot) {
        rows.push_back(start - first_cell + cells.size() - foot_cells);
    }
}

// Takes the table's cells out of the output, and writes its caption in their place.
void MarkdownRenderer::close_table() {
    table_open = false;
    grid.content.assign(out, grid.content_start);
    out.resize(grid.content_start);
    for (TableCell& c : grid.cells) {
        c.begin -= grid.content_start;
        c.end -= grid.content_start;
    }
    if (grid.caption_end > grid.caption_begin) {
        ensure_segment();
        out += std::string_view(grid.content)
                   .substr(grid.caption_begin - grid.content_start,
                           grid.caption_end - grid.caption_begin);
        end_segment();
    }
    move_foot_last();
    // Rows without cells have no place in the table.
    grid.rows.erase(std::unique(grid.rows.begin(), grid.rows.end()), grid.rows.end());
    while (!grid.rows.empty() && grid.rows.back() == grid.cells.size()) {
        grid.rows.pop_back();
    }
}

// Whether the rows starting now are the foot; a second foot is rows of the body.
bool MarkdownRenderer::start_foot() {
    if (grid.foot_begin != SIZE_MAX) {
        return false;
    }
    grid.foot_begin = grid.rows.size();
    return true;
}

void MarkdownRenderer::end_foot() {
    grid.foot_end = grid.rows.size();
}

// Lays out the rows of the closed table, if it has any.
void MarkdownRenderer::write_table() {
    if (grid.rows.empty()) {
        return;
    }
    begin_block(false);
    std::string prefix;
    append_prefix(prefix, false);
    append_table(out, grid.content, grid.cells, grid.rows, prefix);
    end_block();
}

}  // namespace quorvel::gfm
