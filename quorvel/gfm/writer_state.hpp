// The faithful Markdown writer's reading of the page: each element start goes to the handler of
// its kind (element_handlers.cpp), or to the formula, code or details it is inside of; the page's
// conventions (furniture, KaTeX, MathJax, highlighters' code tables, lazy images) are read here,
// and what they stand for is handed to the renderer (markdown_renderer.hpp) as blocks and spans.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "attributes.hpp"
#include "element_kinds.hpp"
#include "frame_stack.hpp"
#include "markdown_renderer.hpp"
#include "quorvel/gfm.hpp"
#include "quorvel/image_addresses.hpp"

namespace quorvel::gfm {

// What the end of an element undoes, set when it starts.
enum FrameFlag : std::uint32_t {
    ENDS_BLOCK = 1 << 0,        // a block boundary at its end
    POPS_CONTAINER = 1 << 1,    // a quote or list item
    POPS_LIST = 1 << 2,         // ul, ol
    POPS_SPAN = 1 << 3,         // emphasis, links, kept inline HTML
    ENDS_INLINE_ONLY = 1 << 4,  // headings, links, cells: blocks inside are flattened
    ENDS_HEADING = 1 << 5,
    ENDS_CODE = 1 << 6,           // the pre or code that collects code
    ENDS_CODE_LINE = 1 << 7,      // a line of code inside a code block (div, li, tr, p)
    ENDS_TABLE = 1 << 8,          // the table written as a GitHub table
    ENDS_NESTED_TABLE = 1 << 9,   // a table inside it, which makes it HTML
    ENDS_CELL = 1 << 10,          // a cell or the caption of that table
    ENDS_DETAILS = 1 << 11,       // written as HTML
    ENDS_MATH = 1 << 12,          // KaTeX or MathJax output whose TeX is written
    ENDS_TEX_CAPTURE = 1 << 13,   // the annotation that holds KaTeX's TeX
    ENDS_DISPLAY_MATH = 1 << 14,  // KaTeX's display wrapper
    ENDS_CAPTION = 1 << 15,       // the caption of that table
    ENDS_LIST_ITEM = 1 << 16,
    ENDS_LINE_ELEMENT = 1 << 17,      // one line of a code block: a code, or a span named a line
    ENDS_CODE_CELL = 1 << 18,         // the cell of a code table that holds the code
    ENDS_HIGHLIGHT_FIGURE = 1 << 19,  // a figure that names the language of the code it holds
    ENDS_TABLE_FOOT = 1 << 20,        // the foot of the table being written
    ENDS_PICTURE = 1 << 21,
};

// An element as it starts, with what the writer looks up about it once.
struct ElementStart {
    std::string_view name;
    ElementKind kind;
    Attributes attributes;
    std::uint8_t marks;  // class_marks of its class list
};

}  // namespace quorvel::gfm

namespace quorvel {

struct GfmWriter::State : gfm::MarkdownRenderer {
    GfmOptions options;

    gfm::FrameStack frames;
    std::size_t skipped_depth = 0;  // inside a dropped element

    // Text not yet written: the pieces of one text the parser hands over one by one.
    std::string pending_text;

    // Code: collected whole, since the fence depends on what is inside.
    enum class Code : std::uint8_t { none, block, inline_span } code = Code::none;
    std::string code_text;
    std::string code_info;
    // Highlighters that write each line of a block as its own element (WeChat's <code>s in one
    // <pre>) put no line end between them: a line element that follows another beside it starts
    // a new line, unless the one before ended with a line end of its own.
    std::size_t code_depth = 0;  // elements open inside the code
    // Where the line element started last began, while no line element has ended since: one
    // position rather than one per open element, so that line elements nested without end
    // cost no memory each (an element holding another is taken as not empty).
    std::size_t code_line_start = SIZE_MAX;
    struct {
        std::size_t depth = 0;
        std::size_t end = SIZE_MAX;  // where in code_text it ended
        bool needs_break = false;
    } last_code_line;

    // The <picture> elements open, and the image the first <source> of the innermost names.
    gfm::PictureSources pictures;

    // Formulas.
    bool in_math = false;
    bool capturing_tex = false;
    bool math_display = false;
    std::size_t display_wrappers = 0;
    std::string tex;

    // The table being written as a GitHub table (its rows and cells are the renderer's).
    struct {
        bool as_html = false;
        std::size_t nested = 0;
        // A code block that a highlighter laid out as a table: a cell of line numbers beside a
        // cell of code. Written as the code alone.
        bool in_highlight_figure = false;
        bool gutter = false;
        bool code_cell_open = false;
        bool holds_code = false;
        // The code collected now is the cell's own text outside any pre or code; loose_depth
        // is how many elements inside the cell were open when a pre or code in it started.
        bool loose_code = false;
        std::size_t loose_depth = 0;
        std::size_t cell_code_start = 0;  // where the code of the open code cell starts in code
        std::string code;
        std::string code_info;
        std::string figure_language;
    } table;
    // The figures around a highlighter's code tables, and the language the innermost names.
    std::size_t highlight_figures = 0;
    std::string highlight_language;

    // HTML written back for the table (in case it must stay HTML) and for details.
    std::string record;
    std::size_t details_depth = 0;
    std::size_t details_start = 0;

    explicit State(GfmOptions options_) : options(std::move(options_)) {}

    bool recording() const { return table_open || details_depth > 0; }

    // Links and images (links_and_images.cpp).
    void start_image(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_link(const gfm::ElementStart& element, std::uint32_t& flags);

    // Code (code_blocks.cpp).
    void start_inside_code(const gfm::ElementStart& element);
    void end_code_frame(std::uint32_t flags);
    void start_code(gfm::ElementKind kind, gfm::Attributes attributes);
    void start_in_code(gfm::ElementKind kind, gfm::Attributes attributes, std::uint32_t& flags);
    void end_in_code(std::uint32_t flags);

    // What pages mean beyond their elements: dropped parts, formulas (page_conventions.cpp).
    bool is_dropped(const gfm::ElementStart& element) const;
    bool starts_formula(const gfm::ElementStart& element);
    void start_in_formula(const gfm::ElementStart& element);
    bool ends_in_formula(std::uint32_t flags);

    // The start of each kind of element (element_handlers.cpp).
    void start_element_of_kind(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_block_element(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_heading(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_blockquote(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_list_element(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_list_item_element(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_code_element(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_picture(std::uint32_t& flags);
    void start_picture_source(const gfm::ElementStart& element);
    void start_delimited_span(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_kept_inline_html(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_table_foot(std::uint32_t& flags);
    void start_table_row();
    void start_cell_element(const gfm::ElementStart& element, std::uint32_t& flags);

    // What the end of an element undoes (element_ends.cpp).
    void undo_frame(std::uint32_t flags);

    // Tables (tables.cpp).
    void start_table(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_table_cell(gfm::Attributes attributes, bool caption, std::uint32_t& flags);
    void end_table();
    bool takes_table_parts() const;

    // Code laid out as a table (code_tables.cpp).
    void start_highlight_figure(gfm::Attributes attributes, std::uint32_t& flags);
    bool starts_code_cell(gfm::Attributes attributes);
    void collect_loose_code(std::size_t depth);
    void keep_loose_code();
    void start_code_in_cell(gfm::ElementKind kind, gfm::Attributes attributes);
    void keep_code_of_cell();
    void end_code_in_cell();
    void end_code_cell();
    void write_code_table();

    // details (details.cpp).
    void start_details(std::uint32_t& flags);
    void end_details();

    // Events (gfm_writer.cpp).
    void flush_text();
    void start(std::string_view name, gfm::Attributes attributes);
    void end(std::string_view name);
    void text(std::string_view content, TextKind kind);
    std::string finish();
};

}  // namespace quorvel
