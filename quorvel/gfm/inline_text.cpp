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

void GfmWriter::State::write_word(std::string_view word) {
    // Most words have nothing waiting before them.
    if (segment != Segment::none && pending_breaks == 0 && !pending_space && openers_pending == 0 &&
        closer_run.empty()) {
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

void GfmWriter::State::write_text(std::string_view content) {
    split_at_white_space(
        content, [&] { pending_space = true; }, [&](std::string_view word) { write_word(word); });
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
