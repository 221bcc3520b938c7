// Formulas written as TeX between dollar signs, inline or on lines of their own.

#include "markdown_renderer.hpp"

namespace quorvel::gfm {

void MarkdownRenderer::write_math(std::string_view formula, bool display) {
    formula = trim_html_space(formula);
    if (formula.empty()) {
        return;
    }
    if (display && inline_only == 0) {
        block_boundary();
        begin_block(false);
        // The prefix is built once and put before each later line, the closing dollars included,
        // so that the whole formula stays in the quotes and list items around it.
        std::string prefix;
        append_prefix(prefix, false);
        out += "$$";
        std::size_t start = 0;
        while (start < formula.size()) {
            std::size_t end = formula.find('\n', start);
            if (end == std::string_view::npos) {
                end = formula.size();
            }
            // A line of white space alone is dropped, as a blank line would end the paragraph that
            // the dollars open.
            if (!trim_html_space(formula.substr(start, end - start)).empty()) {
                out += '\n';
                out += prefix;
                out += formula.substr(start, end - start);
            }
            start = end + 1;
        }
        out += '\n';
        out += prefix;
        out += "$$";
        end_block();
        return;
    }
    if (!begin_markup()) {
        return;
    }
    const std::string_view dollars = display ? "$$" : "$";
    out += dollars;
    // Line ends become spaces too, which keeps the formula on one line. Display formulas inside
    // headings, links and cells also come this way.
    for (const char c : formula) {
        out += is_html_space(c) ? ' ' : c;
    }
    out += dollars;
    end_markup();
}

}  // namespace quorvel::gfm
