// Words of text: escaped where a character would otherwise be read as markup, with the
// white space and the pending span openers in front of them.

#include <algorithm>
#include <string>

#include "bare_addresses.hpp"
#include "markdown_renderer.hpp"
#include "url_text.hpp"

namespace quorvel::gfm {

namespace {

// Whether the '&' at `at` may start a character reference ("&amp;", "&#35;"): the text to the
// end of `content` is not known, so a name that reaches it may be one.
bool may_start_reference(std::string_view content, std::size_t at) {
    std::size_t end = at + 1;
    while (end < content.size() &&
           (content[end] == '#' || (content[end] >= '0' && content[end] <= '9') ||
            (content[end] >= 'a' && content[end] <= 'z') ||
            (content[end] >= 'A' && content[end] <= 'Z'))) {
        ++end;
    }
    return end == content.size() || (content[end] == ';' && end > at + 1);
}

// Whether the word of `content` that starts at `at` is '#' alone, or several: at the start of a
// line that opens a heading, and at the end of a heading it closes it.
bool hashes_alone(std::string_view content, std::size_t at) {
    std::size_t end = at;
    while (end < content.size() && content[end] == '#') {
        ++end;
    }
    return end == content.size() || is_html_space(content[end]);
}

}  // namespace

// Whether the byte at `at` of `content`, of the classes escaped_bytes() or LOOKED_AT, would be
// read as something else than itself. What is around it in `content` decides for some: an '_'
// between letters opens and closes nothing; an '&' not followed by a name and ';' starts no
// reference; a '#' in a heading only closes it as a word of hashes.
bool MarkdownRenderer::needs_escape(std::string_view content, std::size_t at) const {
    const char c = content[at];
    if (TEXT_BYTES[static_cast<unsigned char>(c)] & ESCAPED) {
        return true;
    }
    switch (c) {
        case '_':
            return at == 0 || at + 1 == content.size() ||
                   flank_of(code_point_before(content, at).value) != Flank::other ||
                   flank_of(core::next_utf8_char(content, at + 1).code_point) != Flank::other;
        case '&':
            return may_start_reference(content, at);
        case '#':
            return (at == 0 || is_html_space(content[at - 1])) && hashes_alone(content, at);
        default:
            return false;
    }
}

// A link is never written inside a link: the text of one keeps its addresses as text.
bool MarkdownRenderer::links_addresses() const {
    return std::none_of(spans.begin(), spans.end(),
                        [](const Span& s) { return s.kind == SpanKind::link && s.active; });
}

void MarkdownRenderer::append_address(std::string_view address, AddressKind kind) {
    if (kind != AddressKind::www) {
        // An autolink's text is taken as it is: no escape is read inside it.
        out += '<';
        out += address;
        out += '>';
        return;
    }
    // "www." names no scheme, so that angle brackets would not make it a link; a reader that
    // links it on its own links it to http.
    out += '[';
    for (const char c : address) {
        if (TEXT_BYTES[static_cast<unsigned char>(c)] & ESCAPED || c == '_' || c == '&') {
            out += '\\';
        }
        out += c;
    }
    out += "](";
    append_destination(out, "http://" + std::string(address));
    out += ')';
}

// Settles the byte at `at` of `content`, of the classes escaped_bytes() or LOOKED_AT: the text
// waiting in [run, at) goes out before an escape or an address, and `run` then starts after
// what was written; an address may start no earlier than `earliest`, after the last escape.
// Returns where the text goes on.
std::size_t MarkdownRenderer::settle_text_byte(std::string_view content, std::size_t at,
                                               std::size_t& run, std::size_t& earliest,
                                               bool addresses) {
    const char c = content[at];
    if (c == ':' || c == '.' || c == '@') {
        if (addresses && links_addresses()) {
            if (const auto address = bare_address_at(content, at, earliest)) {
                out.append(content.substr(run, address->start - run));
                append_address(content.substr(address->start, address->end - address->start),
                               address->kind);
                run = earliest = address->end;
                return address->end;
            }
        }
        return at + 1;
    }
    if (needs_escape(content, at)) {
        out.append(content.substr(run, at - run));
        out += '\\';
        run = at;
        earliest = at + 1;
    }
    return at + 1;
}

// Escapes and writes content[from, to), a run of text without white space; `content` is the
// whole text it is part of, whose bytes around it decide some escapes. `addresses` writes the
// addresses in it as a reader links them.
void MarkdownRenderer::append_word(std::string_view content, std::size_t from, std::size_t to,
                                   bool addresses) {
    std::size_t run = from;
    std::size_t earliest = from;
    const bool title_start = title_may_follow && from < to &&
                             std::string_view("'\"(").find(content[from]) != std::string_view::npos;
    title_may_follow = false;
    if (title_start) {
        out += '\\';
        earliest = from + 1;
    } else if (at_line_start && from < to) {
        const char first = content[from];
        std::size_t digits = 0;
        while (from + digits < to && digits < 10 && content[from + digits] >= '0' &&
               content[from + digits] <= '9') {
            ++digits;
        }
        if (first == '#' ? hashes_alone(content, from)
                         : ESCAPED_AT_LINE_START[static_cast<unsigned char>(first)]) {
            out += '\\';
            earliest = from + 1;
        } else if (digits > 0 && from + digits < to &&
                   (content[from + digits] == '.' || content[from + digits] == ')')) {
            out.append(content.substr(from, digits));
            out += '\\';
            run = from + digits;
            earliest = run + 1;
        }
    }
    at_line_start = false;
    const std::uint8_t wanted = escaped_bytes() | LOOKED_AT;
    const std::string_view bounded = content.substr(0, to);
    for (std::size_t i = find_text_byte(bounded, std::max(run, earliest), wanted); i < to;
         i = find_text_byte(bounded, i, wanted)) {
        i = settle_text_byte(content, i, run, earliest, addresses);
    }
    if (run < to) {
        out.append(content.substr(run, to - run));
    }
}

std::uint8_t MarkdownRenderer::escaped_bytes() const {
    return segment == Segment::heading ? ESCAPED | ESCAPED_IN_HEADING : ESCAPED;
}

void MarkdownRenderer::write_word(std::string_view content, std::size_t from, std::size_t to) {
    // Most words have at most a space waiting before them, and no span or closer to settle.
    if (segment != Segment::none && pending_breaks == 0 && openers_pending == 0 &&
        closer_run.empty()) {
        if (pending_space && !at_segment_start && !at_line_start) {
            out += ' ';
        }
        pending_space = false;
        append_word(content, from, to, true);
        at_segment_start = false;
        return;
    }
    if (!ensure_segment()) {
        return;
    }
    const core::Utf8Char first = core::next_utf8_char(content, from);
    Flank next = flank_of(first.code_point);
    flush_white_space(next);
    if (openers_pending > 0 && next != Flank::other && first_pending_is_delimited() &&
        flank_at_end() == Flank::other) {
        // Punctuation just inside an opener after a letter would keep a reader from
        // taking it as an opener: it goes before the opener.
        std::size_t lead = from;
        while (lead < to) {
            const core::Utf8Char c = core::next_utf8_char(content, lead);
            if (flank_of(c.code_point) == Flank::other) {
                break;
            }
            lead += c.length;
        }
        if (lead < to) {
            append_word(content, from, lead, true);
            at_segment_start = false;
            from = lead;
            next = Flank::other;
        }
    }
    write_openers(next);
    append_word(content, from, to, true);
    at_segment_start = false;
}

bool MarkdownRenderer::first_pending_is_delimited() const {
    for (const Span& s : spans) {
        if (s.active && !s.written) {
            return is_delimited(s.kind);
        }
    }
    return false;
}

bool MarkdownRenderer::plain_text_follows() const {
    return segment != Segment::none && pending_breaks == 0 && openers_pending == 0 &&
           closer_run.empty() && !at_line_start && !title_may_follow;
}

void MarkdownRenderer::write_text(std::string_view content) {
    std::size_t i = 0;
    while (i < content.size()) {
        if (is_html_space(content[i])) {
            while (i < content.size() && is_html_space(content[i])) {
                ++i;
            }
            pending_space = true;
            // White space of the text keeps apart the codes around it.
            last_inline_code.end = SIZE_MAX;
            continue;
        }
        if (!plain_text_follows()) {
            std::size_t end = i + 1;
            while (end < content.size() && !is_html_space(content[end])) {
                ++end;
            }
            write_word(content, i, end);
            i = end;
            continue;
        }
        // The usual case, inside a paragraph with nothing waiting but a space: words and the
        // single spaces between them go out as they are, in one piece up to the next byte
        // that needs an escape or white space that collapses.
        if (pending_space && !at_segment_start) {
            out += ' ';
        }
        pending_space = false;
        at_segment_start = false;
        const std::uint8_t wanted = escaped_bytes() | LOOKED_AT | WHITE_SPACE;
        std::size_t run = i;
        std::size_t earliest = i;
        while ((i = find_text_byte(content, i, wanted)) < content.size()) {
            const char c = content[i];
            if (!is_html_space(c)) {
                i = settle_text_byte(content, i, run, earliest, true);
                continue;
            }
            if (c != ' ' || i + 1 == content.size() || is_html_space(content[i + 1])) {
                break;
            }
            ++i;
        }
        if (run < i) {
            out.append(content.substr(run, i - run));
        }
    }
}

// Prepares for content other than text (an image, a code span, a formula, an opener of
// HTML), which starts with punctuation. False where it has no place.
bool MarkdownRenderer::begin_markup() {
    if (!ensure_segment()) {
        return false;
    }
    title_may_follow = false;
    flush_white_space(Flank::punctuation);
    write_openers(Flank::punctuation);
    at_segment_start = false;
    at_line_start = false;
    return true;
}

void MarkdownRenderer::end_markup() {
    last_markup_end = out.size();
}

// A br: a line break in a paragraph, a space where blocks are flattened but in cells, which
// break their lines with HTML.
void MarkdownRenderer::write_line_break() {
    if (inline_only > 0 && segment != Segment::cell) {
        pending_space = true;
    } else if (segment != Segment::none && !at_segment_start) {
        ++pending_breaks;
    }
}

void MarkdownRenderer::write_image(std::string_view alt, std::string_view address,
                                   std::string_view title) {
    if (!begin_markup()) {
        return;
    }
    out += "![";
    at_line_start = false;
    append_collapsed(alt, [&](std::string_view word) { append_word(word, 0, word.size(), false); });
    out += "](";
    append_destination(out, address);
    append_title(out, title);
    out += ')';
    end_markup();
}

}  // namespace quorvel::gfm
