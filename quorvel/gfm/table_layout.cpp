/*
 * Turns cells, given as ranges of one content string, into the lines of a pipe table appended to
 * the output. A first pass over the rows finds the widest one, counting spans; then the header,
 * the delimiter row and the other rows are written, each padded to that width.
 */
#include "table_layout.hpp"

#include <algorithm>

namespace quorvel::gfm {

namespace {

// Indexed by the numeric value of Alignment, so the order here has to follow that of its
// enumerators.
constexpr std::string_view DELIMITERS[] = {"---", ":--", ":-:", "--:"};

std::size_t row_end(std::span<const TableCell> cells, std::span<const std::size_t> row_starts,
                    std::size_t row) {
    return row + 1 < row_starts.size() ? row_starts[row + 1] : cells.size();
}

// The cell's Markdown with `|` escaped, since GFM splits a row on every unescaped bar, even
// inside code spans.
void append_cell(std::string& out, std::string_view markdown) {
    out += ' ';
    std::size_t run = 0;
    for (std::size_t bar = markdown.find('|'); bar != std::string_view::npos;
         bar = markdown.find('|', bar + 1)) {
        out.append(markdown.substr(run, bar - run));
        out += '\\';
        // The next run starts at the bar itself, so the bar is copied after its backslash: "a|b"
        // becomes " a\|b |".
        run = bar;
    }
    out.append(markdown.substr(run));
    out += markdown.empty() ? "|" : " |";
}

}  // namespace

void append_table(std::string& out, std::string_view content, std::span<const TableCell> cells,
                  std::span<const std::size_t> row_starts, std::string_view prefix) {
    // At least one row is needed, since row 0 is read below as the header.
    std::size_t columns = 1;
    for (std::size_t row = 0; row < row_starts.size(); ++row) {
        std::size_t width = 0;
        for (std::size_t i = row_starts[row]; i < row_end(cells, row_starts, row); ++i) {
            width += cells[i].columns;
        }
        columns = std::max(columns, width);
    }
    const auto append_row = [&](std::size_t row) {
        out += '|';
        std::size_t written = 0;
        for (std::size_t i = row_starts[row]; i < row_end(cells, row_starts, row); ++i) {
            append_cell(out, content.substr(cells[i].begin, cells[i].end - cells[i].begin));
            for (std::size_t extra = 1; extra < cells[i].columns; ++extra) {
                out += " |";
            }
            written += cells[i].columns;
        }
        // With four columns, a row of "a" and a "b" spanning two gives "| a | b | | |": one empty
        // cell for the span, one for padding.
        for (; written < columns; ++written) {
            out += " |";
        }
    };
    append_row(0);
    out += '\n';
    out += prefix;
    out += '|';
    std::size_t written = 0;
    // A spanning header cell repeats its alignment for each column it covers.
    for (std::size_t i = row_starts[0]; i < row_end(cells, row_starts, 0); ++i) {
        for (std::size_t c = 0; c < cells[i].columns; ++c, ++written) {
            out += ' ';
            out += DELIMITERS[static_cast<std::size_t>(cells[i].alignment)];
            out += " |";
        }
    }
    for (; written < columns; ++written) {
        out += " --- |";
    }
    for (std::size_t row = 1; row < row_starts.size(); ++row) {
        out += '\n';
        out += prefix;
        append_row(row);
    }
}

}  // namespace quorvel::gfm
