// Code that a static site generator's highlighter lays out as a table: one cell of line
// numbers (the gutter), one of code, often in a figure whose class names the language. A
// reader wants the code, so the table is written as a fenced code block of the code cell.
// A table only counts as such with a gutter before the code cell or inside such a figure:
// an ordinary table whose cell is merely of class "code" stays a table.

#include <utility>

#include "markdown_chars.hpp"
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
    table.cell_code_start = table.code.size();
    collect_loose_code(0);
    return true;
}

// Most highlighters put the code cell's lines in a pre, but some write them straight into the
// cell and leave it to their stylesheet's "white-space: pre" to keep the lines and the
// indentation. Text of the cell outside any pre or code is therefore collected as a pre's
// would be, white space exact, with line breaks from br and from elements that stand for a
// line. `depth` is how many elements inside the cell are open around where it resumes.
void GfmWriter::State::collect_loose_code(std::size_t depth) {
    code = Code::block;
    code_text.clear();
    code_info.clear();
    code_depth = depth;
    code_line_start = SIZE_MAX;
    last_code_line = {};
    table.loose_code = true;
}

// What was collected outside a pre or code goes with the cell's code, unless it is only the
// white space that lays out the page's markup around a pre.
void GfmWriter::State::keep_loose_code() {
    if (!trim_html_space(code_text).empty()) {
        keep_code_of_cell();
    }
    table.loose_code = false;
}

// A pre or code inside the code cell: the cell's text before it is kept, and its own code is
// collected with its language.
void GfmWriter::State::start_code_in_cell(ElementKind kind, Attributes attributes) {
    keep_loose_code();
    table.loose_depth = code_depth;
    start_code(kind, attributes);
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

void GfmWriter::State::end_code_in_cell() {
    keep_code_of_cell();
    collect_loose_code(table.loose_depth);
}

// Highlighters that give each line a row of its own give each a code cell: a cell's code ends
// its line, and an empty cell is a blank line.
void GfmWriter::State::end_code_cell() {
    keep_loose_code();
    if (table.code.size() == table.cell_code_start || !table.code.ends_with('\n')) {
        table.code += '\n';
    }
    code = Code::none;
    table.code_cell_open = false;
}

void GfmWriter::State::write_code_table() {
    write_code_block(table.code, table.code_info.empty() ? table.figure_language : table.code_info);
}

}  // namespace quorvel
