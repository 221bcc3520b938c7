// The Markdown renderer: the quotes and list items whose prefixes start each line, the blank
// lines between blocks, the paragraph, heading or cell that inline content goes into, the escapes
// that keep text from reading as markup, the rules that make emphasis read back, and code spans,
// code blocks and formulas. It knows no HTML: the writer (writer_state.hpp) reads the page's
// elements and calls it with the blocks and spans they stand for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bare_addresses.hpp"
#include "markdown_chars.hpp"
#include "table_layout.hpp"

namespace quorvel::gfm {

// Quotes and list items nested deeper than this are written at this depth: every line of
// Markdown repeats the indentation of its containers, so unbounded nesting would make the
// output grow with the square of the input.
constexpr std::size_t DEEPEST_CONTAINER = 32;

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

enum class Segment : std::uint8_t { none, paragraph, heading, cell };

// One emphasis closer at the end of the output, kept until the next character shows whether a
// reader takes it as a closer.
struct WrittenCloser {
    SpanKind kind;
    std::size_t opener;
    std::size_t closer;
    std::size_t content_start;
};

struct List {
    bool ordered;
    char delimiter;  // '-' or '*'; '.' or ')'
    bool item_open;
    bool has_items;
    std::uint32_t next_number;
    std::uint8_t last_item_width;
};

// What start_list opened: the list, and the container that puts it under the item before it.
struct ListStart {
    bool list = false;
    bool container = false;
};

struct MarkdownRenderer {
    std::string out;
    std::size_t inline_only = 0;  // inside headings, links and cells
    std::vector<Container> containers;
    std::vector<Span> spans;
    std::string span_texts;
    std::array<std::size_t, 5> active_spans{};
    // Block layout.
    bool need_blank = false;  // a block ended: the next is separated by a blank line
    bool tight = false;       // except for the first block of a list item
    Segment segment = Segment::none;
    int pending_heading = 0;
    bool at_segment_start = true;
    bool at_line_start = false;
    bool pending_space = false;
    std::size_t pending_breaks = 0;
    std::size_t openers_pending = 0;  // spans opened but not yet written
    std::size_t last_markup_end = 0;  // where the last thing other than text ended
    std::vector<WrittenCloser> closer_run;
    std::size_t closer_run_end = SIZE_MAX;
    // The inline code written last, which a code right after it joins (code_spans.cpp); its end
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

    // The word written next follows a code in a link that a reader could take for a link
    // reference definition (code_spans.cpp): a quote or parenthesis that starts it is escaped.
    bool title_may_follow = false;

    std::vector<List> lists;
    // The list that ended last, which a list right after it must tell apart from itself.
    struct {
        std::size_t position = SIZE_MAX;
        std::size_t depth = 0;
        char delimiter = 0;
    } last_list;

    // A GitHub table being written, whose cells go to `out` and are laid out at its end: between
    // its cells inline content has no place.
    bool table_open = false;
    bool cell_open = false;
    struct {
        std::size_t content_start = 0;  // where its first cell starts in out
        std::vector<TableCell> cells;
        std::vector<std::size_t> rows;
        // The rows of its foot, as indices of `rows`; none while foot_begin is SIZE_MAX.
        std::size_t foot_begin = SIZE_MAX;
        std::size_t foot_end = SIZE_MAX;
        std::size_t caption_begin = 0;
        std::size_t caption_end = 0;
        std::string content;  // its cells, taken out of out at its end
    } grid;

    // Lines and blocks (block_layout.cpp).
    void append_prefix(std::string& to, bool consume_markers);
    void append_blank_line();
    void settle_gap();
    void begin_block(bool paragraph);
    void end_block();
    void end_segment();
    void block_boundary();
    bool ensure_segment();
    void write_thematic_break();
    bool start_heading_of_level(int level);
    void end_heading();
    std::string finish_document();
    void write_html_block(std::string_view html);

    // Spans and emphasis (emphasis.cpp).
    Flank flank_at_end() const;
    void flush_white_space(Flank next);
    void join_closed_spans();
    void repair_closer_run();
    void spans_to_html(const std::vector<WrittenCloser>& written);
    std::string_view opener_text(const Span& s) const;
    std::string_view closer_text(const Span& s, std::size_t index) const;
    void write_openers(Flank next);
    void close_span(Span& s);
    void push_span(SpanKind kind, std::string_view opener, std::string_view closer);
    void pop_span();
    void push_link(std::string_view destination, std::string_view title);

    // Text (inline_text.cpp).
    // The classes of TEXT_BYTES escaped in the text being written.
    std::uint8_t escaped_bytes() const;
    bool needs_escape(std::string_view content, std::size_t at) const;
    bool links_addresses() const;
    void append_address(std::string_view address, AddressKind kind);
    std::size_t settle_text_byte(std::string_view content, std::size_t at, std::size_t& run,
                                 std::size_t& earliest, bool addresses);
    void append_word(std::string_view content, std::size_t from, std::size_t to, bool addresses);
    void write_word(std::string_view content, std::size_t from, std::size_t to);
    bool first_pending_is_delimited() const;
    bool plain_text_follows() const;
    void write_text(std::string_view content);
    bool begin_markup();
    void end_markup();
    void write_line_break();
    void write_image(std::string_view alt, std::string_view address, std::string_view title);

    // Quotes and list items (block_layout.cpp).
    bool push_container(std::string_view marker, bool quote);
    void pop_container();

    // Lists (list_markers.cpp).
    ListStart start_list(bool ordered, std::size_t number);
    void end_list();
    bool start_list_item();
    void end_list_item();

    // GitHub tables (github_tables.cpp).
    void open_table();
    void start_row();
    void start_cell(bool caption, Alignment alignment, std::size_t columns);
    void end_cell(bool caption);
    bool start_foot();
    void end_foot();
    void move_foot_last();
    void close_table();
    void write_table();

    // Code spans and code blocks (code_spans.cpp).
    void write_inline_code(std::string_view code);
    void join_inline_code(std::string_view code, std::string_view collapsed);
    bool counts_joined_runs(std::string_view collapsed, const CodeJoin& join);
    bool notes_link_colon(std::string_view collapsed, char before);
    void rewrite_inline_code(std::string_view collapsed, const CodeJoin& join, std::size_t longest,
                             bool padded);
    void write_code_block(std::string_view code, std::string_view info);

    // Formulas (math.cpp).
    void write_math(std::string_view formula, bool display);
};

}  // namespace quorvel::gfm
