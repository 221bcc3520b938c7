// Words of text: escaped where a character would otherwise be read as markup, with the
// white space and the pending span openers in front of them.

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

// Escapes and writes a run of text without white space.
void GfmWriter::State::append_word(std::string_view word) {
    if (at_line_start && !word.empty()) {
        const unsigned char first = static_cast<unsigned char>(word[0]);
        std::size_t digits = 0;
        while (digits < word.size() && digits < 10 && word[digits] >= '0' && word[digits] <= '9') {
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
    const std::uint8_t escaped = escaped_bytes();
    std::size_t run = 0;
    for (std::size_t i = find_text_byte(word, 0, escaped); i < word.size();
         i = find_text_byte(word, i + 1, escaped)) {
        out.append(word.substr(run, i - run));
        out += '\\';
        run = i;
    }
    out.append(word.substr(run));
}

std::uint8_t GfmWriter::State::escaped_bytes() const {
    return segment == Segment::heading ? ESCAPED | ESCAPED_IN_HEADING : ESCAPED;
}

void GfmWriter::State::write_word(std::string_view word) {
    // Most words have at most a space waiting before them, and no span or closer to settle.
    if (segment != Segment::none && pending_breaks == 0 && openers_pending == 0 &&
        closer_run.empty()) {
        if (pending_space && !at_segment_start && !at_line_start) {
            out += ' ';
        }
        pending_space = false;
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

bool GfmWriter::State::first_pending_is_delimited() const {
    for (const Span& s : spans) {
        if (s.active && !s.written) {
            return is_delimited(s.kind);
        }
    }
    return false;
}

bool GfmWriter::State::plain_text_follows() const {
    return segment != Segment::none && pending_breaks == 0 && openers_pending == 0 &&
           closer_run.empty() && !at_line_start;
}

void GfmWriter::State::write_text(std::string_view content) {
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
            write_word(content.substr(i, end - i));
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
        const std::uint8_t escaped = escaped_bytes();
        std::size_t run = i;
        while ((i = find_text_byte(content, i, escaped | WHITE_SPACE)) < content.size()) {
            const char c = content[i];
            if (!is_html_space(c)) {
                out.append(content.substr(run, i - run));
                out += '\\';
                run = i;
            } else if (c != ' ' || i + 1 == content.size() || is_html_space(content[i + 1])) {
                break;
            }
            ++i;
        }
        out.append(content.substr(run, i - run));
    }
}

// Prepares for content other than text (an image, a code span, a formula, an opener of
// HTML), which starts with punctuation. False where it has no place.
bool GfmWriter::State::begin_markup() {
    if (!ensure_segment()) {
        return false;
    }
    flush_white_space(Flank::punctuation);
    write_openers(Flank::punctuation);
    at_segment_start = false;
    at_line_start = false;
    return true;
}

void GfmWriter::State::end_markup() {
    last_markup_end = out.size();
}

}  // namespace quorvel
