// Code that a static site generator's highlighter lays out as a table: one cell of line
// numbers (the gutter), one of code, often in a figure whose class names the language. A
// reader wants the code, so the table is written as a fenced code block of the code cell.
// A table only counts as such with a gutter before the code cell or inside such a figure:
// an ordinary table whose cell is merely of class "code" stays a table.

#include <utility>

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

void GfmWriter::State::start_highlight_figure(Attributes attributes, std::uint32_t& flags) {
    if (const auto language = highlight_figure_language(attributes)) {
        ++highlight_figures;
        highlight_language = *language;
        flags |= ENDS_HIGHLIGHT_FIGURE;
    }
}

// Called for each cell of the table being written; true when the cell holds the code, which
// is then collected as a code block rather than flattened into a cell.
bool GfmWriter::State::starts_code_cell(Attributes attributes) {
    const std::string_view classes = attribute(attributes, "class").value_or("");
    if (has_class(classes, "gutter")) {
        table.gutter = true;
        return false;
    }
    if (!has_class(classes, "code") || !(table.gutter || table.in_highlight_figure)) {
        return false;
    }
    table.code_cell_open = true;
    table.holds_code = true;
    return true;
}

// The code of a pre (or code) inside the code cell ended. A cell holding several keeps them
// one after the other, each on lines of its own.
void GfmWriter::State::keep_code_of_cell() {
    if (!table.code.empty() && !table.code.ends_with('\n')) {
        table.code += '\n';
    }
    table.code += code_text;
    if (table.code_info.empty()) {
        table.code_info = code_info;
    }
}

void GfmWriter::State::write_code_table() {
    std::swap(code_text, table.code);
    code_info = table.code_info.empty() ? table.figure_language : table.code_info;
    write_code_block();
}

}  // namespace quorvel
