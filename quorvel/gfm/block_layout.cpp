// Lines and blocks: the prefixes of quotes and list items, the blank lines between
// blocks, and the paragraph, heading or cell that inline content is written into.

#include <algorithm>
#include <string>
#include <utility>

#include "markdown_renderer.hpp"

namespace quorvel::gfm {

void MarkdownRenderer::append_prefix(std::string& to, bool consume_markers) {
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

void MarkdownRenderer::append_blank_line() {
    const std::size_t start = out.size();
    append_prefix(out, false);
    while (out.size() > start && out.back() == ' ') {
        out.pop_back();
    }
    out += '\n';
}

// Ends the last line, and leaves the blank line a finished block asks for.
void MarkdownRenderer::settle_gap() {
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

void MarkdownRenderer::begin_block(bool paragraph) {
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

void MarkdownRenderer::end_block() {
    need_blank = true;
    last_markup_end = out.size();
}

// Writes the closers of written spans (they open again in the next segment) and forgets
// the white space and line breaks still pending.
void MarkdownRenderer::end_segment() {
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
    last_inline_code.end = SIZE_MAX;
    if (ended != Segment::cell) {
        end_block();
    }
}

void MarkdownRenderer::block_boundary() {
    if (inline_only > 0) {
        pending_space = true;
    } else {
        end_segment();
    }
}

// Starts the paragraph or heading that inline content needs; false where content has no
// place (between the cells of a table).
bool MarkdownRenderer::ensure_segment() {
    if (segment != Segment::none) {
        return true;
    }
    if (table_open && !cell_open) {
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

bool MarkdownRenderer::push_container(std::string_view marker, bool quote) {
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

void MarkdownRenderer::pop_container() {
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

void MarkdownRenderer::write_thematic_break() {
    block_boundary();
    if (inline_only > 0) {
        return;
    }
    // On the line of a "- " list marker, "---" would read as a break of its own instead of the
    // item's content.
    const bool after_marker = std::any_of(containers.begin(), containers.end(),
                                          [](const Container& c) { return c.marker_pending; });
    begin_block(false);
    out += after_marker ? "___" : "---";
    end_block();
}

// HTML kept as it is, a block of its own, or markup in the line where blocks are flattened.
void MarkdownRenderer::write_html_block(std::string_view html) {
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

// A heading of `level` is written by the segment that inline content starts next; none where
// blocks are flattened.
bool MarkdownRenderer::start_heading_of_level(int level) {
    block_boundary();
    if (inline_only > 0) {
        return false;
    }
    pending_heading = level;
    return true;
}

void MarkdownRenderer::end_heading() {
    if (segment == Segment::heading) {
        end_segment();
    }
    pending_heading = 0;
}

// The Markdown written, ending in one line end.
std::string MarkdownRenderer::finish_document() {
    end_segment();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    if (!out.empty()) {
        out += '\n';
    }
    return std::move(out);
}

}  // namespace quorvel::gfm
