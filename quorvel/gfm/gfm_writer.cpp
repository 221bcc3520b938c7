#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "attributes.hpp"
#include "element_kinds.hpp"
#include "html_record.hpp"
#include "markdown_chars.hpp"
#include "quorvel/gfm.hpp"
#include "table_layout.hpp"
#include "url_text.hpp"

namespace quorvel {

using namespace gfm;

namespace {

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
};

struct Frame {
    std::uint32_t flags;
};

enum class SpanKind : std::uint8_t { emphasis, strong, strikethrough, link, kept_html };

struct Span {
    SpanKind kind;
    bool active;         // writes its delimiters (an emphasis inside the same emphasis does not)
    bool written;        // its opener is in the output
    bool html;           // written as HTML tags, where Markdown delimiters would not be read back
    std::size_t opener;  // where its opener starts in the output
    std::size_t texts;   // where its opener and closer texts start in span_texts_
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

bool is_delimited(SpanKind kind) {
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

enum class Segment : std::uint8_t { none, paragraph, heading, cell };

// One emphasis closer at the end of the output, kept until the next character shows whether a
// reader takes it as a closer.
struct WrittenCloser {
    SpanKind kind;
    std::size_t opener;
    std::size_t closer;
    std::size_t content_start;
};

std::size_t longest_backtick_run(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_html_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_html_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::size_t number_attribute(Attributes attributes, std::string_view name, std::size_t fallback,
                             std::size_t largest) {
    const auto value = attribute(attributes, name);
    if (!value) {
        return fallback;
    }
    const std::string_view digits = trimmed(*value);
    std::size_t number = fallback;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    (void)end;
    return error == std::errc() ? std::min(number, largest) : fallback;
}

// The address of an image: a lazy-loading attribute wins over a `src` that is missing, inline
// data, or a placeholder.
std::string_view image_source(Attributes attributes) {
    const std::string_view src = attribute(attributes, "src").value_or("");
    const bool placeholder = trimmed(src).empty() || src.starts_with("data:") ||
                             src.find("placeholder") != std::string_view::npos ||
                             src.find("blank.gif") != std::string_view::npos ||
                             src.find("lazy") != std::string_view::npos;
    if (!placeholder) {
        return trimmed(src);
    }
    for (const std::string_view lazy : {"data-src", "data-original", "data-actualsrc"}) {
        if (const auto value = attribute(attributes, lazy); value && !trimmed(*value).empty()) {
            return trimmed(*value);
        }
    }
    return src.starts_with("data:") ? src : std::string_view();
}

}  // namespace

struct GfmWriter::State {
    GfmOptions options;
    std::string out;

    std::vector<Frame> frames;
    std::size_t skipped_depth = 0;  // inside a dropped element
    std::size_t inline_only = 0;    // inside headings, links and cells
    std::vector<Container> containers;
    std::vector<List> lists;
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
    struct {
        std::size_t position = SIZE_MAX;
        std::size_t depth = 0;
        char delimiter = 0;
    } last_list;

    // Code: collected whole, since the fence depends on what is inside.
    enum class Code : std::uint8_t { none, block, inline_span } code = Code::none;
    std::string code_text;
    std::string code_info;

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
        std::vector<TableCell> cells;
        std::vector<std::size_t> rows;
        std::size_t caption_begin = 0;
        std::size_t caption_end = 0;
    } table;
    std::string table_content;

    // HTML written back for the table (in case it must stay HTML) and for details.
    std::string record;
    std::size_t details_depth = 0;
    std::size_t details_start = 0;

    explicit State(GfmOptions options_) : options(std::move(options_)) {}

    bool recording() const { return table.open || details_depth > 0; }

    // ---- Lines and blocks -------------------------------------------------------------------

    void append_prefix(std::string& to, bool consume_markers) {
        for (Container& c : containers) {
            if (c.quote) {
                to += "> ";
            } else if (c.marker_pending && consume_markers) {
                to.append(c.marker.data(), c.marker_length);
                c.marker_pending = false;
            } else {
                to.append(c.marker_length, ' ');
            }
        }
    }

    void append_blank_line() {
        const std::size_t start = out.size();
        append_prefix(out, false);
        while (out.size() > start && out.back() == ' ') {
            out.pop_back();
        }
        out += '\n';
    }

    // Ends the last line, and leaves the blank line a finished block asks for.
    void settle_gap() {
        if (!out.empty()) {
            if (out.back() != '\n') {
                out += '\n';
            }
            if (need_blank && !tight) {
                append_blank_line();
            }
        }
        need_blank = false;
        tight = false;
    }

    void begin_block(bool paragraph) {
        settle_gap();
        append_prefix(out, true);
        if (!containers.empty()) {
            Container& c = containers.back();
            if (c.blocks++ == 0) {
                c.first_block_paragraph = paragraph;
            }
        }
        last_markup_end = out.size();
    }

    void end_block() {
        need_blank = true;
        last_markup_end = out.size();
    }

    // Writes the closers of written spans (they open again in the next segment) and forgets
    // the white space and line breaks still pending.
    void end_segment() {
        if (segment == Segment::none) {
            return;
        }
        for (std::size_t i = spans.size(); i-- > 0;) {
            close_span(spans[i]);
        }
        closer_run.clear();
        pending_space = false;
        pending_breaks = 0;
        const Segment ended = segment;
        segment = Segment::none;
        if (ended != Segment::cell) {
            end_block();
        }
    }

    void block_boundary() {
        if (inline_only > 0) {
            pending_space = true;
        } else {
            end_segment();
        }
    }

    // Starts the paragraph or heading that inline content needs; false where content has no
    // place (between the cells of a table).
    bool ensure_segment() {
        if (segment != Segment::none) {
            return true;
        }
        if (table.open && !table.cell_open) {
            return false;
        }
        begin_block(pending_heading == 0);
        if (pending_heading > 0) {
            out.append(static_cast<std::size_t>(pending_heading), '#');
            out += ' ';
            segment = Segment::heading;
        } else {
            segment = Segment::paragraph;
        }
        last_markup_end = out.size();
        at_segment_start = true;
        at_line_start = segment == Segment::paragraph;
        pending_space = false;
        pending_breaks = 0;
        openers_pending = 0;
        for (const Span& s : spans) {
            openers_pending += s.active ? 1 : 0;
        }
        return true;
    }

    // ---- Inline content ---------------------------------------------------------------------

    // How the end of the output counts for emphasis: the start of a line or of a cell is
    // white space.
    Flank flank_at_end() const {
        if (out.empty() || out.back() == '\n' || at_segment_start || at_line_start) {
            return Flank::space;
        }
        return flank_of(code_point_before(out, out.size()).value);
    }

    // Writes the breaks and the space that wait for content, then settles the closers written
    // last against the character that follows them.
    void flush_white_space(Flank next) {
        if (pending_breaks > 0) {
            for (; pending_breaks > 0; --pending_breaks) {
                if (segment == Segment::cell) {
                    out += "<br>";
                } else {
                    out += "\\\n";
                    append_prefix(out, false);
                    at_line_start = true;
                }
            }
            last_markup_end = out.size();
            pending_space = false;
            next = Flank::space;
        }
        if (pending_space) {
            if (!at_segment_start && !at_line_start) {
                out += ' ';
            }
            pending_space = false;
            next = Flank::space;
        }
        if (closer_run_end == out.size() && !closer_run.empty() && next == Flank::other) {
            repair_closer_run();
        }
        closer_run.clear();
    }

    // The closers just written follow punctuation or white space and precede a letter: a
    // reader would not take them as closers. The punctuation moves out past them, or, when it
    // cannot (the span holds nothing else, or it is markup), the spans become HTML.
    void repair_closer_run() {
        const std::size_t first_closer = closer_run.front().closer;
        const std::size_t bound = std::max(closer_run.front().content_start, last_markup_end);
        std::size_t run = first_closer;
        while (run > bound) {
            const CodePoint before = code_point_before(out, run);
            if (flank_of(before.value) == Flank::other) {
                break;
            }
            run = before.start;
        }
        if (run == first_closer) {
            return;
        }
        if (run > bound) {
            std::rotate(out.begin() + static_cast<std::ptrdiff_t>(run),
                        out.begin() + static_cast<std::ptrdiff_t>(first_closer), out.end());
            return;
        }
        spans_to_html(closer_run);
    }

    // Rewrites the delimiters of closed spans as HTML tags, last position first so that the
    // positions before stay valid.
    void spans_to_html(const std::vector<WrittenCloser>& written) {
        struct Edit {
            std::size_t position;
            std::size_t length;
            std::string_view text;
        };
        std::vector<Edit> edits;
        for (const WrittenCloser& w : written) {
            const Delimiters& d = DELIMITERS[static_cast<std::size_t>(w.kind)];
            edits.push_back({w.opener, d.markdown.size(), d.html_open});
            edits.push_back({w.closer, d.markdown.size(), d.html_close});
        }
        std::sort(edits.begin(), edits.end(),
                  [](const Edit& a, const Edit& b) { return a.position > b.position; });
        for (const Edit& e : edits) {
            out.replace(e.position, e.length, e.text);
        }
        last_markup_end = out.size();
    }

    std::string_view opener_text(const Span& s) const {
        return std::string_view(span_texts).substr(s.texts, s.opener_length);
    }

    std::string_view closer_text(const Span& s, std::size_t index) const {
        const std::size_t start = s.texts + s.opener_length;
        const std::size_t end =
            index + 1 < spans.size() ? spans[index + 1].texts : span_texts.size();
        return std::string_view(span_texts).substr(start, end - start);
    }

    // Writes the openers of spans that have none yet, before content whose first character
    // is of the class `next`.
    void write_openers(Flank next) {
        if (openers_pending == 0) {
            return;
        }
        for (std::size_t i = 0; i < spans.size(); ++i) {
            Span& s = spans[i];
            if (!s.active || s.written) {
                continue;
            }
            s.written = true;
            if (is_delimited(s.kind)) {
                const Delimiters& d = DELIMITERS[static_cast<std::size_t>(s.kind)];
                // The same delimiter just closed: the two spans are one.
                if (closer_run_end == out.size() && !closer_run.empty() &&
                    closer_run.back().kind == s.kind && !s.html &&
                    out.compare(closer_run.back().closer, d.markdown.size(), d.markdown) == 0) {
                    out.resize(closer_run.back().closer);
                    s.opener = closer_run.back().opener;
                    closer_run.pop_back();
                    continue;
                }
                const Flank before = flank_at_end();
                // A delimiter right after a closer of the same character would join its run.
                const bool after_delimiter = closer_run_end == out.size() && !closer_run.empty() &&
                                             out.back() == d.markdown[0];
                const Flank following =
                    i + 1 < spans.size() && spans[i + 1].active ? Flank::punctuation : next;
                s.html = after_delimiter || (before == Flank::other && following != Flank::other) ||
                         following == Flank::space;
                s.opener = out.size();
                out += s.html ? d.html_open : d.markdown;
            } else {
                s.opener = out.size();
                out += opener_text(s);
            }
            last_markup_end = out.size();
        }
        openers_pending = 0;
        closer_run.clear();
        at_segment_start = false;
        at_line_start = false;
    }

    void close_span(Span& s) {
        if (!s.active || !s.written) {
            return;
        }
        s.written = false;
        const std::size_t index = static_cast<std::size_t>(&s - spans.data());
        if (!is_delimited(s.kind)) {
            out += closer_text(s, index);
            last_markup_end = out.size();
            return;
        }
        const Delimiters& d = DELIMITERS[static_cast<std::size_t>(s.kind)];
        if (s.html) {
            out += d.html_close;
            last_markup_end = out.size();
            return;
        }
        if (closer_run_end != out.size()) {
            closer_run.clear();
        }
        const std::size_t content_start = s.opener + d.markdown.size();
        if (out.size() == content_start) {
            // Nothing inside after all: no delimiters.
            out.resize(s.opener);
            last_markup_end = std::min(last_markup_end, out.size());
            return;
        }
        const Flank before = flank_at_end();
        closer_run.push_back({s.kind, s.opener, out.size(), content_start});
        out += d.markdown;
        closer_run_end = out.size();
        if (before == Flank::space) {
            repair_closer_run();
            closer_run.clear();
        }
    }

    // Escapes and writes a run of text without white space.
    void append_word(std::string_view word) {
        if (at_line_start && !word.empty()) {
            const unsigned char first = static_cast<unsigned char>(word[0]);
            std::size_t digits = 0;
            while (digits < word.size() && digits < 10 && word[digits] >= '0' &&
                   word[digits] <= '9') {
                ++digits;
            }
            if (ESCAPED_AT_LINE_START[first]) {
                out += '\\';
            } else if (digits > 0 && digits < word.size() &&
                       (word[digits] == '.' || word[digits] == ')')) {
                out.append(word.substr(0, digits));
                out += '\\';
                word.remove_prefix(digits);
            }
        }
        at_line_start = false;
        std::size_t run = 0;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(word[i]);
            if (ESCAPED_IN_TEXT[c] || (c == '#' && segment == Segment::heading)) {
                out.append(word.substr(run, i - run));
                out += '\\';
                run = i;
            }
        }
        out.append(word.substr(run));
    }

    void write_word(std::string_view word) {
        // Most words have nothing waiting before them.
        if (segment != Segment::none && pending_breaks == 0 && !pending_space &&
            openers_pending == 0 && closer_run.empty()) {
            append_word(word);
            at_segment_start = false;
            return;
        }
        if (!ensure_segment()) {
            return;
        }
        const SizedCodePoint first = code_point_at(word, 0);
        Flank next = flank_of(first.value);
        flush_white_space(next);
        if (openers_pending > 0 && next != Flank::other && first_pending_is_delimited() &&
            flank_at_end() == Flank::other) {
            // Punctuation just inside an opener after a letter would keep a reader from
            // taking it as an opener: it goes before the opener.
            std::size_t lead = 0;
            while (lead < word.size()) {
                const SizedCodePoint c = code_point_at(word, lead);
                if (flank_of(c.value) == Flank::other) {
                    break;
                }
                lead += c.length;
            }
            if (lead < word.size()) {
                append_word(word.substr(0, lead));
                at_segment_start = false;
                word.remove_prefix(lead);
                next = Flank::other;
            }
        }
        write_openers(next);
        append_word(word);
        at_segment_start = false;
    }

    bool first_pending_is_delimited() const {
        for (const Span& s : spans) {
            if (s.active && !s.written) {
                return is_delimited(s.kind);
            }
        }
        return false;
    }

    void write_text(std::string_view content) {
        split_at_white_space(
            content, [&] { pending_space = true; },
            [&](std::string_view word) { write_word(word); });
    }

    // Prepares for content other than text (an image, a code span, a formula, an opener of
    // HTML), which starts with punctuation. False where it has no place.
    bool begin_markup() {
        if (!ensure_segment()) {
            return false;
        }
        flush_white_space(Flank::punctuation);
        write_openers(Flank::punctuation);
        at_segment_start = false;
        at_line_start = false;
        return true;
    }

    void end_markup() { last_markup_end = out.size(); }

    // ---- Elements ---------------------------------------------------------------------------

    void push_span(SpanKind kind, std::string_view opener, std::string_view closer) {
        const auto k = static_cast<std::size_t>(kind);
        const bool active = kind == SpanKind::kept_html || active_spans[k] == 0;
        active_spans[k] += active ? 1 : 0;
        spans.push_back({kind, active, false, false, 0, span_texts.size(), opener.size()});
        span_texts += opener;
        span_texts += closer;
        if (active && segment != Segment::none) {
            ++openers_pending;
        }
    }

    void pop_span() {
        Span& s = spans.back();
        close_span(s);
        if (s.active) {
            active_spans[static_cast<std::size_t>(s.kind)] -= 1;
            if (!s.written && openers_pending > 0 && segment != Segment::none) {
                openers_pending -= 1;
            }
        }
        span_texts.resize(s.texts);
        spans.pop_back();
    }

    bool push_container(std::string_view marker, bool quote) {
        if (containers.size() >= DEEPEST_CONTAINER) {
            return false;
        }
        settle_gap();
        Container c{};
        std::copy(marker.begin(), marker.end(), c.marker.begin());
        c.marker_length = static_cast<std::uint8_t>(marker.size());
        c.quote = quote;
        c.marker_pending = !quote;
        containers.push_back(c);
        return true;
    }

    void pop_container() {
        end_segment();
        Container& c = containers.back();
        if (c.marker_pending) {
            // An empty list item still takes its place in the list.
            settle_gap();
            append_prefix(out, true);
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
            end_block();
        }
        containers.pop_back();
    }

    void start_list(bool ordered, Attributes attributes, std::uint32_t& flags) {
        block_boundary();
        if (inline_only > 0) {
            return;
        }
        const bool continues_item =
            !lists.empty() && !lists.back().item_open && lists.back().last_item_width > 0;
        if (continues_item) {
            // A list written directly inside a list belongs to the item before it, right under
            // its first line.
            std::array<char, 16> indent;
            indent.fill(' ');
            tight = true;
            if (push_container(std::string_view(indent.data(), lists.back().last_item_width),
                               false)) {
                containers.back().marker_pending = false;
                containers.back().blocks = 1;
                containers.back().first_block_paragraph = true;
                flags |= POPS_CONTAINER;
            }
        }
        const std::size_t number = number_attribute(attributes, "start", 1, 999'999'999);
        char delimiter = ordered ? '.' : '-';
        if (last_list.position == out.size() && last_list.depth == containers.size()) {
            // Right after another list: a different marker keeps the two apart.
            delimiter = ordered ? (last_list.delimiter == '.' ? ')' : '.')
                                : (last_list.delimiter == '-' ? '*' : '-');
        }
        if (!containers.empty() && !containers.back().quote && containers.back().blocks == 1 &&
            containers.back().first_block_paragraph && (!ordered || number == 1)) {
            tight = true;  // a sublist right under the item's first line
        }
        lists.push_back({ordered, delimiter, false, false, static_cast<std::uint32_t>(number), 0});
        flags |= POPS_LIST;
    }

    void end_list() {
        const char delimiter = lists.back().delimiter;
        lists.pop_back();
        need_blank = true;
        tight = false;
        last_list = {out.size(), containers.size(), delimiter};
    }

    void start_list_item(std::uint32_t& flags) {
        block_boundary();
        if (inline_only > 0) {
            return;
        }
        if (lists.empty()) {
            lists.push_back({false, '-', false, false, 1, 0});
        }
        List& list = lists.back();
        std::array<char, 16> marker{};
        std::size_t length = 0;
        if (list.ordered) {
            const auto [end, error] =
                std::to_chars(marker.data(), marker.data() + 10, list.next_number++);
            (void)error;
            length = static_cast<std::size_t>(end - marker.data());
            marker[length++] = list.delimiter;
        } else {
            marker[length++] = list.delimiter;
        }
        marker[length++] = ' ';
        list.item_open = true;
        list.last_item_width = static_cast<std::uint8_t>(length);
        // Items follow each other without blank lines.
        if (std::exchange(list.has_items, true)) {
            tight = true;
        }
        if (push_container(std::string_view(marker.data(), length), false)) {
            flags |= POPS_CONTAINER | ENDS_LIST_ITEM;
        }
        tight = true;
    }

    void start_image(Attributes attributes) {
        const std::string_view source = image_source(attributes);
        if (source.empty() || !begin_markup()) {
            return;
        }
        std::string address = resolve_url(options.base_url, source);
        if (options.image_address) {
            if (auto replaced = options.image_address(address)) {
                address = std::move(*replaced);
            }
        }
        out += "![";
        at_line_start = false;
        append_collapsed(attribute(attributes, "alt").value_or(""),
                         [&](std::string_view word) { append_word(word); });
        out += "](";
        append_destination(out, address);
        append_title(out, attribute(attributes, "title").value_or(""));
        out += ')';
        end_markup();
    }

    void start_link(Attributes attributes, std::uint32_t& flags) {
        const auto href = attribute(attributes, "href");
        if (!href || trimmed(*href).starts_with("javascript:")) {
            return;
        }
        std::string closer = "](";
        append_destination(closer, resolve_url(options.base_url, trimmed(*href)));
        append_title(closer, attribute(attributes, "title").value_or(""));
        closer += ')';
        push_span(SpanKind::link, "[", closer);
        ++inline_only;
        flags |= POPS_SPAN | ENDS_INLINE_ONLY;
    }

    void write_inline_code(std::string_view code) {
        std::string collapsed;
        append_collapsed(code, [&](std::string_view word) { collapsed += word; });
        if (collapsed.empty() || !begin_markup()) {
            return;
        }
        const std::string fence(longest_backtick_run(collapsed) + 1, '`');
        const bool padded = collapsed.front() == '`' || collapsed.back() == '`';
        out += fence;
        out += padded ? " " : "";
        out += collapsed;
        out += padded ? " " : "";
        out += fence;
        end_markup();
    }

    void write_code_block() {
        std::string_view code = code_text;
        if (code.starts_with("\r\n")) {
            code.remove_prefix(2);
        } else if (code.starts_with('\n')) {
            code.remove_prefix(1);
        }
        // The line end of the last line; blank lines before it are part of the code.
        if (code.ends_with('\n')) {
            code.remove_suffix(code.ends_with("\r\n") ? 2 : 1);
        }
        begin_block(false);
        const std::string fence(std::max<std::size_t>(3, longest_backtick_run(code) + 1), '`');
        out += fence;
        out += code_info;
        std::string prefix;
        append_prefix(prefix, false);
        std::string_view blank_prefix = prefix;
        while (!blank_prefix.empty() && blank_prefix.back() == ' ') {
            blank_prefix.remove_suffix(1);
        }
        std::size_t start = 0;
        while (start <= code.size() && !code.empty()) {
            std::size_t end = code.find('\n', start);
            if (end == std::string_view::npos) {
                end = code.size();
            }
            std::string_view line = code.substr(start, end - start);
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            out += '\n';
            out += line.empty() ? blank_prefix : std::string_view(prefix);
            out += line;
            start = end + 1;
        }
        out += '\n';
        out += prefix;
        out += fence;
        end_block();
    }

    void write_math(std::string_view formula, bool display) {
        formula = trimmed(formula);
        if (formula.empty()) {
            return;
        }
        if (display && inline_only == 0) {
            block_boundary();
            begin_block(false);
            std::string prefix;
            append_prefix(prefix, false);
            out += "$$";
            std::size_t start = 0;
            while (start < formula.size()) {
                std::size_t end = formula.find('\n', start);
                if (end == std::string_view::npos) {
                    end = formula.size();
                }
                if (!trimmed(formula.substr(start, end - start)).empty()) {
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
        for (const char c : formula) {
            out += is_html_space(c) ? ' ' : c;
        }
        out += dollars;
        end_markup();
    }

    void start_table(Attributes attributes, std::uint32_t& flags) {
        if (table.open) {
            ++table.nested;
            table.as_html = true;
            flags |= ENDS_NESTED_TABLE;
            return;
        }
        block_boundary();
        if (inline_only > 0) {
            return;
        }
        table.open = true;
        table.as_html = false;
        table.nested = 0;
        table.cell_open = false;
        table.cells.clear();
        table.rows.clear();
        table.caption_begin = table.caption_end = 0;
        table.content_start = out.size();
        record.clear();
        append_start_tag(record, "table", attributes);
        flags |= ENDS_TABLE;
    }

    void start_row() { table.rows.push_back(table.cells.size()); }

    void start_cell(Attributes attributes, bool caption, std::uint32_t& flags) {
        if (!caption && table.rows.empty()) {
            start_row();
        }
        table.cell_open = true;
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

    void end_cell(bool caption) {
        end_segment();
        table.cell_open = false;
        if (caption) {
            table.caption_end = out.size();
        } else {
            table.cells.back().end = out.size();
        }
    }

    void end_table() {
        table.open = false;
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
        // Rows without cells have no place in the table.
        table.rows.erase(std::unique(table.rows.begin(), table.rows.end()), table.rows.end());
        while (!table.rows.empty() && table.rows.back() == table.cells.size()) {
            table.rows.pop_back();
        }
        if (table.as_html) {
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

    void start_details(std::uint32_t& flags) {
        ++details_depth;
        flags |= ENDS_DETAILS;
    }

    void end_details() {
        if (--details_depth > 0) {
            return;
        }
        const std::string html = record.substr(details_start);
        if (!table.open) {
            record.clear();
        }
        if (inline_only > 0) {
            if (begin_markup()) {
                out += html;
                end_markup();
            }
            return;
        }
        begin_block(false);
        out += html;
        end_block();
    }

    // ---- Events -----------------------------------------------------------------------------

    // Inside code only line structure counts.
    void start_in_code(ElementKind kind, Attributes attributes, std::uint32_t& flags) {
        if (kind == ElementKind::line_break) {
            code_text += '\n';
        } else if (kind == ElementKind::code && code_info.empty()) {
            code_info = code_language(attributes);
        } else if (kind == ElementKind::block || kind == ElementKind::paragraph ||
                   kind == ElementKind::list_item || kind == ElementKind::table_row) {
            flags |= ENDS_CODE_LINE;
        }
    }

    void start(std::string_view name, Attributes attributes) {
        if (skipped_depth > 0) {
            ++skipped_depth;
            return;
        }
        const ElementKind kind = kind_of(name);
        const auto classes = attribute(attributes, "class").value_or("");
        const bool math_script = kind == ElementKind::script &&
                                 attribute(attributes, "type").value_or("").starts_with("math/tex");
        if (kind == ElementKind::dropped || (kind == ElementKind::script && !math_script) ||
            name == "mjx-container" || is_hidden(attributes) || is_furniture(attributes)) {
            skipped_depth = 1;
            return;
        }
        std::uint32_t flags = 0;
        if (kind == ElementKind::details && details_depth == 0) {
            block_boundary();
            details_start = record.size();
        }
        if (recording() || kind == ElementKind::details) {
            append_start_tag(record, name, attributes);
        }
        if (details_depth > 0) {
            if (kind == ElementKind::details) {
                ++details_depth;
            }
            frames.push_back(
                {kind == ElementKind::details ? std::uint32_t{ENDS_DETAILS} : std::uint32_t{0}});
            return;
        }
        if (in_math) {
            if (name == "annotation" &&
                attribute(attributes, "encoding").value_or("") == "application/x-tex") {
                capturing_tex = true;
                flags |= ENDS_TEX_CAPTURE;
            }
            frames.push_back({flags});
            return;
        }
        if (code != Code::none) {
            start_in_code(kind, attributes, flags);
            frames.push_back({flags});
            return;
        }
        if (has_class(classes, "ztext-math")) {
            if (const auto formula = attribute(attributes, "data-tex")) {
                std::string_view f = trimmed(*formula);
                const bool display = f.ends_with("\\\\");
                if (display) {
                    f.remove_suffix(2);
                }
                write_math(f, display);
                skipped_depth = 1;
                return;
            }
        }
        if (math_script || has_class(classes, "katex") || name == "math") {
            in_math = true;
            capturing_tex = math_script;
            math_display =
                math_script
                    ? attribute(attributes, "type")->find("mode=display") != std::string_view::npos
                    : display_wrappers > 0 ||
                          attribute(attributes, "display").value_or("") == "block";
            tex.clear();
            frames.push_back({ENDS_MATH});
            return;
        }
        if (has_class(classes, "katex-display")) {
            ++display_wrappers;
            flags |= ENDS_DISPLAY_MATH;
        }
        switch (kind) {
            case ElementKind::block:
            case ElementKind::paragraph:
                block_boundary();
                flags |= ENDS_BLOCK;
                break;
            case ElementKind::heading:
                block_boundary();
                if (inline_only == 0) {
                    pending_heading = name[1] - '0';
                    flags |= ENDS_HEADING;
                }
                ++inline_only;
                flags |= ENDS_INLINE_ONLY;
                break;
            case ElementKind::blockquote:
                block_boundary();
                if (inline_only == 0 && push_container("> ", true)) {
                    flags |= POPS_CONTAINER;
                }
                flags |= ENDS_BLOCK;
                break;
            case ElementKind::unordered_list:
            case ElementKind::ordered_list:
                start_list(kind == ElementKind::ordered_list, attributes, flags);
                flags |= ENDS_BLOCK;
                break;
            case ElementKind::list_item:
                start_list_item(flags);
                flags |= ENDS_BLOCK;
                break;
            case ElementKind::preformatted:
            case ElementKind::code:
                code = kind == ElementKind::preformatted && inline_only == 0 ? Code::block
                                                                             : Code::inline_span;
                code_text.clear();
                code_info = code_language(attributes);
                flags |= ENDS_CODE;
                break;
            case ElementKind::line_break:
                if (inline_only > 0 && segment != Segment::cell) {
                    pending_space = true;
                } else if (segment != Segment::none && !at_segment_start) {
                    ++pending_breaks;
                }
                break;
            case ElementKind::thematic_break:
                block_boundary();
                if (inline_only == 0) {
                    // On the line of a "- " list marker, "---" would read as a break of
                    // its own instead of the item's content.
                    const bool after_marker =
                        std::any_of(containers.begin(), containers.end(),
                                    [](const Container& c) { return c.marker_pending; });
                    begin_block(false);
                    out += after_marker ? "___" : "---";
                    end_block();
                }
                break;
            case ElementKind::image:
                start_image(attributes);
                break;
            case ElementKind::link:
                start_link(attributes, flags);
                break;
            case ElementKind::emphasis:
            case ElementKind::strong:
            case ElementKind::strikethrough: {
                const SpanKind span = kind == ElementKind::emphasis ? SpanKind::emphasis
                                      : kind == ElementKind::strong ? SpanKind::strong
                                                                    : SpanKind::strikethrough;
                push_span(span, "", "");
                flags |= POPS_SPAN;
                break;
            }
            case ElementKind::kept_inline_html: {
                std::string opener = "<";
                opener += name;
                opener += '>';
                std::string closer = "</";
                closer += name;
                closer += '>';
                push_span(SpanKind::kept_html, opener, closer);
                flags |= POPS_SPAN;
                break;
            }
            case ElementKind::table:
                start_table(attributes, flags);
                break;
            case ElementKind::table_head:
                break;
            case ElementKind::table_row:
                if (table.open && table.nested == 0 && !table.cell_open) {
                    start_row();
                } else {
                    block_boundary();
                }
                break;
            case ElementKind::table_cell:
            case ElementKind::table_caption:
                if (table.open && table.nested == 0 && !table.cell_open) {
                    start_cell(attributes, kind == ElementKind::table_caption, flags);
                } else {
                    block_boundary();
                    flags |= ENDS_BLOCK;
                }
                break;
            case ElementKind::details:
                start_details(flags);
                break;
            case ElementKind::transparent:
            case ElementKind::script:
            case ElementKind::dropped:
                break;
        }
        frames.push_back({flags});
    }

    void end(std::string_view name) {
        if (skipped_depth > 0) {
            --skipped_depth;
            return;
        }
        if (frames.empty()) {
            return;
        }
        const std::uint32_t flags = frames.back().flags;
        frames.pop_back();
        if (recording() && !(flags & ENDS_TABLE) && !name.empty()) {
            append_end_tag(record, name);
        }
        if (flags & ENDS_DETAILS) {
            end_details();
            return;
        }
        if (details_depth > 0) {
            return;
        }
        if (flags & ENDS_TEX_CAPTURE) {
            capturing_tex = false;
        }
        if (flags & ENDS_MATH) {
            in_math = false;
            capturing_tex = false;
            write_math(tex, math_display);
            return;
        }
        if (in_math) {
            return;
        }
        if (flags & ENDS_CODE_LINE && !code_text.empty() && code_text.back() != '\n') {
            code_text += '\n';
        }
        if (flags & ENDS_CODE) {
            const Code ended = code;
            code = Code::none;
            if (ended == Code::block) {
                block_boundary();
                write_code_block();
            } else {
                write_inline_code(code_text);
            }
        }
        if (flags & ENDS_DISPLAY_MATH) {
            --display_wrappers;
        }
        if (flags & ENDS_CELL) {
            end_cell((flags & ENDS_CAPTION) != 0);
        } else if (flags & ENDS_HEADING) {
            if (segment == Segment::heading) {
                end_segment();
            }
            pending_heading = 0;
        }
        if (flags & ENDS_INLINE_ONLY) {
            --inline_only;
        }
        if (flags & POPS_SPAN) {
            pop_span();
        }
        if (flags & ENDS_BLOCK) {
            block_boundary();
        }
        if (flags & POPS_CONTAINER) {
            pop_container();
        }
        if (flags & ENDS_LIST_ITEM && !lists.empty()) {
            lists.back().item_open = false;
        }
        if (flags & POPS_LIST) {
            end_list();
        }
        if (flags & ENDS_NESTED_TABLE) {
            --table.nested;
        }
        if (flags & ENDS_TABLE) {
            end_table();
        }
    }

    void text(std::string_view content, TextKind kind) {
        if (skipped_depth > 0) {
            return;
        }
        if (kind == TextKind::raw) {
            if (in_math && capturing_tex) {
                tex += content;
            }
            return;
        }
        if (recording()) {
            append_html_text(record, content);
        }
        if (details_depth > 0) {
            return;
        }
        if (in_math) {
            if (capturing_tex) {
                tex += content;
            }
            return;
        }
        if (code != Code::none) {
            code_text += content;
            return;
        }
        write_text(content);
    }

    std::string finish() {
        while (!frames.empty()) {
            end("");
        }
        end_segment();
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
            out.pop_back();
        }
        if (!out.empty()) {
            out += '\n';
        }
        return std::move(out);
    }
};

GfmWriter::GfmWriter(GfmOptions options) : state_(std::make_unique<State>(std::move(options))) {}

GfmWriter::~GfmWriter() = default;

void GfmWriter::start_element(std::string_view name, std::span<const HtmlAttribute> attributes) {
    state_->start(name, attributes);
}

void GfmWriter::end_element(std::string_view name) {
    state_->end(name);
}

void GfmWriter::text(std::string_view content, TextKind kind) {
    state_->text(content, kind);
}

void GfmWriter::comment(std::string_view) {}

std::string GfmWriter::finish() {
    return state_->finish();
}

}  // namespace quorvel
