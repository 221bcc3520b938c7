// Emphasis, strong emphasis, strikethrough, links and kept inline HTML as open spans:
// their delimiters are written only when content follows, and closers are checked against
// the character after them so that a reader takes them as closers.

#include <algorithm>
#include <string>

#include "markdown_renderer.hpp"
#include "url_text.hpp"

namespace quorvel::gfm {

// How the end of the output counts for emphasis: the start of a line or of a cell is
// white space.
Flank MarkdownRenderer::flank_at_end() const {
    if (out.empty() || out.back() == '\n' || at_segment_start || at_line_start) {
        return Flank::space;
    }
    return flank_of(code_point_before(out, out.size()).value);
}

// Writes the breaks and the space that wait for content, then settles the closers written
// last against the character that follows them.
void MarkdownRenderer::flush_white_space(Flank next) {
    if (pending_breaks > 1 && segment == Segment::paragraph) {
        // A second break in a row would leave a line holding only the first one's backslash:
        // the gap a reader sees is a paragraph's. The spans open go on in the next paragraph.
        end_segment();
        ensure_segment();
        next = Flank::space;
    }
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
    join_closed_spans();
    if (closer_run_end == out.size() && !closer_run.empty() && next == Flank::other) {
        repair_closer_run();
    }
    closer_run.clear();
}

// An emphasis that starts right where one of the same kind ended, with nothing written between
// them, continues it: written as two, the closer and the opener would be one run of delimiters
// that a reader takes for neither, and the text would show them. The spans waiting for their
// openers join in order, each the innermost closer still at the end of the output; the first
// that cannot join leaves the rest to be written as they are.
void MarkdownRenderer::join_closed_spans() {
    for (std::size_t i = 0; i < spans.size() && openers_pending > 0; ++i) {
        Span& s = spans[i];
        if (!s.active || s.written) {
            continue;
        }
        if (closer_run_end != out.size() || closer_run.empty() ||
            closer_run.back().kind != s.kind) {
            return;
        }
        out.resize(closer_run.back().closer);
        s.written = true;
        s.opener = closer_run.back().opener;
        closer_run.pop_back();
        closer_run_end = out.size();
        --openers_pending;
    }
}

// The closers just written follow punctuation or white space and precede a letter: a
// reader would not take them as closers. The punctuation moves out past them, or, when it
// cannot (the span holds nothing else, or it is markup), the spans become HTML.
void MarkdownRenderer::repair_closer_run() {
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
void MarkdownRenderer::spans_to_html(const std::vector<WrittenCloser>& written) {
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

std::string_view MarkdownRenderer::opener_text(const Span& s) const {
    return std::string_view(span_texts).substr(s.texts, s.opener_length);
}

std::string_view MarkdownRenderer::closer_text(const Span& s, std::size_t index) const {
    const std::size_t start = s.texts + s.opener_length;
    const std::size_t end = index + 1 < spans.size() ? spans[index + 1].texts : span_texts.size();
    return std::string_view(span_texts).substr(start, end - start);
}

// Writes the openers of spans that have none yet, before content whose first character
// is of the class `next`.
void MarkdownRenderer::write_openers(Flank next) {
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
            const Flank before = flank_at_end();
            const Flank following =
                i + 1 < spans.size() && spans[i + 1].active ? Flank::punctuation : next;
            s.html =
                (before == Flank::other && following != Flank::other) || following == Flank::space;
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

void MarkdownRenderer::close_span(Span& s) {
    if (!s.active || !s.written) {
        return;
    }
    s.written = false;
    const std::size_t index = static_cast<std::size_t>(&s - spans.data());
    if (!is_delimited(s.kind)) {
        const std::string_view closer = closer_text(s, index);
        if (s.spaced_destination) {
            out += "]( ";
            out += closer.substr(2);
        } else {
            out += closer;
        }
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

void MarkdownRenderer::push_span(SpanKind kind, std::string_view opener, std::string_view closer) {
    const auto k = static_cast<std::size_t>(kind);
    const bool active = kind == SpanKind::kept_html || active_spans[k] == 0;
    active_spans[k] += active ? 1 : 0;
    spans.push_back({kind, active, false, false, false, 0, span_texts.size(), opener.size()});
    span_texts += opener;
    span_texts += closer;
    if (active && segment != Segment::none) {
        ++openers_pending;
    }
}

void MarkdownRenderer::pop_span() {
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

// A link's text is flattened: blocks inside it are set apart by spaces until end_link.
void MarkdownRenderer::push_link(std::string_view destination, std::string_view title) {
    std::string closer = "](";
    append_destination(closer, destination);
    append_title(closer, title);
    closer += ')';
    push_span(SpanKind::link, "[", closer);
    ++inline_only;
}

}  // namespace quorvel::gfm
