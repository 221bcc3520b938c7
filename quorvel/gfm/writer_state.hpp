// The state of the faithful Markdown writer, shared by the files that handle each kind of
// element.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "attributes.hpp"
#include "bare_addresses.hpp"
#include "element_kinds.hpp"
#include "frame_stack.hpp"
#include "markdown_chars.hpp"
#include "quorvel/gfm.hpp"
#include "table_layout.hpp"

namespace quorvel::gfm {

// Quotes and list items nested deeper than this are written at this depth: every line of
// Markdown repeats the indentation of its containers, so unbounded nesting would make the
// output grow with the square of the input.
constexpr std::size_t DEEPEST_CONTAINER = 32;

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

enum class SpanKind : std::uint8_t { emphasis, strong, strikethrough, link, kept_html };

struct Span {
    SpanKind kind;
    bool active;   // writes its delimiters (an emphasis inside the same emphasis does not)
    bool written;  // its opener is in the output
    bool html;     // written as HTML tags, where Markdown delimiters would not be read back
    bool spaced_destination;    // a link whose destination is written after a space
    std::size_t opener;         // where its opener starts in the output
    std::size_t texts;          // where its opener and closer texts start in span_texts_
    std::size_t opener_length;  // then the closer up to the end or the next span's texts
};

// The Markdown and HTML delimiters of emphasis, strong emphasis and strikethrough.
struct Delimiters {
    std::string_view markdown;
    std::string_view html_open;
    std::string_view html_close;
};
constexpr Delimiters DELIMITERS[] = {
    {"*", "<em>", "</em>"},
    {"**", "<strong>", "</strong>"},
    {"~~", "<del>", "</del>"},
};

constexpr bool is_delimited(SpanKind kind) {
    return kind <= SpanKind::strikethrough;
}

// A quote or a list item: what starts each of its lines.
struct Container {
    std::array<char, 16> marker;  // "> ", "- ", "12. "
    std::uint8_t marker_length;
    bool quote;
    bool marker_pending;  // a list item's marker, written on its first line only
    std::uint32_t blocks;
    bool first_block_paragraph;
};

struct List {
    bool ordered;
    char delimiter;  // '-' or '*'; '.' or ')'
    bool item_open;
    bool has_items;
    std::uint32_t next_number;
    std::uint8_t last_item_width;
};

// An element as it starts, with what the writer looks up about it once.
struct ElementStart {
    std::string_view name;
    ElementKind kind;
    Attributes attributes;
    std::uint8_t marks;  // class_marks of its class list
};

enum class Segment : std::uint8_t { none, paragraph, heading, cell };

// One emphasis closer at the end of the output, kept until the next character shows whether a
// reader takes it as a closer.
struct WrittenCloser {
    SpanKind kind;
    std::size_t opener;
    std::size_t closer;
    std::size_t content_start;
};

}  // namespace quorvel::gfm

namespace quorvel {

struct GfmWriter::State {
    GfmOptions options;
    std::string out;

    gfm::FrameStack frames;
    std::size_t skipped_depth = 0;  // inside a dropped element
    std::size_t inline_only = 0;    // inside headings, links and cells
    std::vector<gfm::Container> containers;
    std::vector<gfm::List> lists;
    std::vector<gfm::Span> spans;
    std::string span_texts;
    std::array<std::size_t, 5> active_spans{};

    // Text not yet written: the pieces of one text the parser hands over one by one.
    std::string pending_text;

    // Block layout.
    bool need_blank = false;  // a block ended: the next is separated by a blank line
    bool tight = false;       // except for the first block of a list item
    gfm::Segment segment = gfm::Segment::none;
    int pending_heading = 0;
    bool at_segment_start = true;
    bool at_line_start = false;
    bool pending_space = false;
    std::size_t pending_breaks = 0;
    std::size_t openers_pending = 0;  // spans opened but not yet written
    std::size_t last_markup_end = 0;  // where the last thing other than text ended
    std::vector<gfm::WrittenCloser> closer_run;
    std::size_t closer_run_end = SIZE_MAX;
    struct {
        std::size_t position = SIZE_MAX;
        std::size_t depth = 0;
        char delimiter = 0;
    } last_list;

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

    // The inline code written last, which a code right after it joins (code_blocks.cpp); its end
    // is SIZE_MAX once its segment ends, as the next segment may start where it ended (a cell).
    struct InlineCode {
        std::size_t start = SIZE_MAX;  // where its opening fence is in out
        std::size_t end = SIZE_MAX;    // where it ends in out
        std::size_t fence = 0;
        bool padded = false;
        std::size_t longest = 0;   // the longest backtick run in its text
        std::size_t trailing = 0;  // the backtick run that ends its text
        bool space_after = false;  // white space ended its code: a code joining it starts after one
        bool holds_link_colon = false;  // "]:" in its text
        bool runs_counted = false;      // its runs are in inline_code_run_lengths
    } last_inline_code;
    // How many runs of backticks of each length the joined span holds, up to the longest fence
    // a reader takes.
    std::vector<std::uint32_t> inline_code_run_lengths;
    // Where the text of the span that a code joins lies in out, and how the code joins it.
    struct CodeJoin {
        std::size_t text_start = 0;
        std::size_t text_end = 0;
        bool joined = false;      // the span holds text already
        bool space = false;       // white space between its text and the code's
        char before = ' ';        // the byte its text ends with, where nothing comes between
        bool fence_kept = false;  // its fence is still no run of backticks inside
    };

    // The <picture> elements open, and the image the first <source> of the innermost names.
    std::size_t pictures = 0;
    std::string picture_source;

    // The word written next follows a code in a link that a reader could take for a link
    // reference definition (code_blocks.cpp): a quote or parenthesis that starts it is escaped.
    bool title_may_follow = false;

    // Formulas.
    bool in_math = false;
    bool capturing_tex = false;
    bool math_display = false;
    std::size_t display_wrappers = 0;
    std::string tex;

    // The GitHub table being written; its cells go to `out` and are laid out at its end.
    struct {
        bool open = false;
        bool as_html = false;
        std::size_t nested = 0;
        std::size_t content_start = 0;
        bool cell_open = false;
        std::vector<gfm::TableCell> cells;
        std::vector<std::size_t> rows;
        // The rows of its foot, as indices of `rows`; none while foot_begin is SIZE_MAX.
        std::size_t foot_begin = SIZE_MAX;
        std::size_t foot_end = SIZE_MAX;
        std::size_t caption_begin = 0;
        std::size_t caption_end = 0;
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
    std::string table_content;

    // HTML written back for the table (in case it must stay HTML) and for details.
    std::string record;
    std::size_t details_depth = 0;
    std::size_t details_start = 0;

    explicit State(GfmOptions options_) : options(std::move(options_)) {}

    bool recording() const { return table.open || details_depth > 0; }

    // Lines and blocks (block_layout.cpp).
    void append_prefix(std::string& to, bool consume_markers);
    void append_blank_line();
    void settle_gap();
    void begin_block(bool paragraph);
    void end_block();
    void end_segment();
    void block_boundary();
    bool ensure_segment();

    // Spans and emphasis (emphasis.cpp).
    gfm::Flank flank_at_end() const;
    void flush_white_space(gfm::Flank next);
    void join_closed_spans();
    void repair_closer_run();
    void spans_to_html(const std::vector<gfm::WrittenCloser>& written);
    std::string_view opener_text(const gfm::Span& s) const;
    std::string_view closer_text(const gfm::Span& s, std::size_t index) const;
    void write_openers(gfm::Flank next);
    void close_span(gfm::Span& s);
    void push_span(gfm::SpanKind kind, std::string_view opener, std::string_view closer);
    void pop_span();

    // Text (inline_text.cpp).
    // The classes of TEXT_BYTES escaped in the text being written.
    std::uint8_t escaped_bytes() const;
    bool needs_escape(std::string_view content, std::size_t at) const;
    bool links_addresses() const;
    void append_address(std::string_view address, gfm::AddressKind kind);
    std::size_t settle_text_byte(std::string_view content, std::size_t at, std::size_t& run,
                                 std::size_t& earliest, bool addresses);
    void append_word(std::string_view content, std::size_t from, std::size_t to, bool addresses);
    void write_word(std::string_view content, std::size_t from, std::size_t to);
    bool first_pending_is_delimited() const;
    bool plain_text_follows() const;
    void write_text(std::string_view content);
    bool begin_markup();
    void end_markup();

    // Quotes and lists (lists_and_quotes.cpp).
    bool push_container(std::string_view marker, bool quote);
    void pop_container();
    void start_list(bool ordered, gfm::Attributes attributes, std::uint32_t& flags);
    void end_list();
    void start_list_item(std::uint32_t& flags);

    // Links and images (links_and_images.cpp).
    void start_image(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_link(const gfm::ElementStart& element, std::uint32_t& flags);

    // Code (code_blocks.cpp).
    void write_inline_code(std::string_view code);
    void join_inline_code(std::string_view code, std::string_view collapsed);
    bool counts_joined_runs(std::string_view collapsed, const CodeJoin& join);
    bool notes_link_colon(std::string_view collapsed, char before);
    void rewrite_inline_code(std::string_view collapsed, const CodeJoin& join, std::size_t longest,
                             bool padded);
    void write_code_block();
    void start_inside_code(const gfm::ElementStart& element);
    void end_code_frame(std::uint32_t flags);
    void start_code(gfm::ElementKind kind, gfm::Attributes attributes);
    void start_in_code(gfm::ElementKind kind, gfm::Attributes attributes, std::uint32_t& flags);
    void end_in_code(std::uint32_t flags);

    // Formulas (math.cpp).
    void write_math(std::string_view formula, bool display);

    // What pages mean beyond their elements: dropped parts, formulas (page_conventions.cpp).
    bool is_dropped(const gfm::ElementStart& element) const;
    bool starts_formula(const gfm::ElementStart& element);
    void start_in_formula(const gfm::ElementStart& element);
    bool ends_in_formula(std::uint32_t flags);

    // The start of each kind of element (element_handlers.cpp).
    void start_element_of_kind(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_unmarked(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_block_element(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_heading(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_blockquote(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_list_element(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_list_item_element(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_code_element(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_line_break(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_thematic_break(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_picture(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_picture_source(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_delimited_span(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_kept_inline_html(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_table_foot(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_table_row(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_cell_element(const gfm::ElementStart& element, std::uint32_t& flags);

    // What the end of an element undoes (element_ends.cpp), one step a flag.
    void undo_frame(std::uint32_t flags);
    void end_display_wrapper(std::uint32_t flags);
    void end_highlight_figure(std::uint32_t flags);
    void end_cell_frame(std::uint32_t flags);
    void end_heading(std::uint32_t flags);
    void end_inline_only(std::uint32_t flags);
    void end_span(std::uint32_t flags);
    void end_block_frame(std::uint32_t flags);
    void end_container(std::uint32_t flags);
    void end_list_item(std::uint32_t flags);
    void end_list_frame(std::uint32_t flags);
    void end_picture(std::uint32_t flags);
    void end_table_foot(std::uint32_t flags);
    void end_nested_table(std::uint32_t flags);
    void end_table_frame(std::uint32_t flags);

    // Tables (tables.cpp).
    void start_table(const gfm::ElementStart& element, std::uint32_t& flags);
    void start_row();
    void start_cell(gfm::Attributes attributes, bool caption, std::uint32_t& flags);
    void end_cell(bool caption);
    void end_table();
    void move_foot_last();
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
    void start_details(const gfm::ElementStart& element, std::uint32_t& flags);
    void end_details();

    // Events (gfm_writer.cpp).
    void flush_text();
    void start(std::string_view name, gfm::Attributes attributes);
    void end(std::string_view name);
    void text(std::string_view content, TextKind kind);
    std::string finish();
};

}  // namespace quorvel
