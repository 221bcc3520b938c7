/*
 * Splits HTML that arrives in pieces of any size into text, comments and tags for a sink. tokenize
 * picks a reader by mode and next character; the reader returns where its token ends, or null when
 * more input could still change it. What is left unread waits in pending_ until enough has arrived
 * or finish reads it as the last input. A start tag such as script or title switches the mode, so
 * that its content is read as text up to the end tag. Text and names handed to the sink may point
 * into the input or scratch_, which later tokens overwrite.
 */
#include "html_tokenizer.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "character_references.hpp"
#include "quorvel/core/character_classes.hpp"
#include "quorvel/core/utf8.hpp"

namespace quorvel::html {

namespace {

using Mode = HtmlTokenizer::Mode;
using character_classes::is_ascii_letter;
using character_classes::is_html_space;
using character_classes::to_ascii_lower;

// The elements whose content is not read as markup, by name.
struct TextElement {
    std::string_view name;
    Mode mode;
};

constexpr TextElement TEXT_ELEMENTS[] = {
    {"iframe", Mode::raw_text},     {"noembed", Mode::raw_text}, {"noframes", Mode::raw_text},
    {"plaintext", Mode::plaintext}, {"script", Mode::raw_text},  {"style", Mode::raw_text},
    {"textarea", Mode::rcdata},     {"title", Mode::rcdata},     {"xmp", Mode::raw_text},
};

// Past this many attributes, repeats are looked up in a set rather than among those before.
constexpr std::size_t ATTRIBUTES_COMPARED_IN_TURN = 16;

// The least that pending input grows by before it is read again.
constexpr std::size_t LEAST_RETRY_GROWTH = 256;

// The characters after "<" that make it markup rather than text.
bool starts_markup(char c) {
    return is_ascii_letter(c) || c == '/' || c == '!' || c == '?';
}

// Ends of the parts of a tag: a name at white space, "/" or ">"; an attribute name at those and
// "="; an unquoted value at white space or ">".
enum Delimits : unsigned char {
    // One bit for each kind of part, so that a byte can end several of them and skip_until tests
    // for its own with a single mask.
    ENDS_NAME = 1,
    ENDS_ATTRIBUTE_NAME = 2,
    ENDS_UNQUOTED_VALUE = 4,
};

constexpr std::array<unsigned char, 256> DELIMITERS = [] {
    std::array<unsigned char, 256> table{};
    for (const unsigned char space : {' ', '\t', '\n', '\f', '\r'}) {
        table[space] = ENDS_NAME | ENDS_ATTRIBUTE_NAME | ENDS_UNQUOTED_VALUE;
    }
    // "/" does not end an unquoted value: "href=/a/b" has one value, and in "<a href=x/>" the
    // value is "x/".
    table['/'] = ENDS_NAME | ENDS_ATTRIBUTE_NAME;
    table['>'] = ENDS_NAME | ENDS_ATTRIBUTE_NAME | ENDS_UNQUOTED_VALUE;
    table['='] = ENDS_ATTRIBUTE_NAME;
    return table;
}();

const char* skip_until(const char* at, const char* end, Delimits delimiter) {
    while (at < end && (DELIMITERS[static_cast<unsigned char>(*at)] & delimiter) == 0) {
        ++at;
    }
    return at;
}

const char* skip_space(const char* at, const char* end) {
    while (at < end && is_html_space(*at)) {
        ++at;
    }
    return at;
}

const char* find(const char* at, const char* end, char c) {
    // An empty piece may have no address at all, which memchr must not be given.
    if (at == end) {
        return end;
    }
    const void* found = std::memchr(at, c, static_cast<std::size_t>(end - at));
    return found == nullptr ? end : static_cast<const char*>(found);
}

bool contains(const char* begin, const char* end, char c) {
    return find(begin, end, c) != end;
}

// Only the input is lowered, so the prefix has to be in lower case. The length is tested first
// because std::equal reads as many input bytes as the prefix has.
bool starts_with_ignoring_case(const char* at, const char* end, std::string_view lower_prefix) {
    if (static_cast<std::size_t>(end - at) < lower_prefix.size()) {
        return false;
    }
    return std::equal(lower_prefix.begin(), lower_prefix.end(), at,
                      [](char expected, char c) { return to_ascii_lower(c) == expected; });
}

// The end of input without a character that it cuts short.
const char* whole_characters(const char* begin, const char* end) {
    if (begin == end) {
        return end;
    }
    const std::string_view text(begin, static_cast<std::size_t>(end - begin));
    // When the last character's lead byte asks for more bytes than are there, the cut goes before
    // it: after "a" and the first two bytes of a three-byte character, 2 < 3 and only "a" is kept.
    const std::size_t lead = core::utf8_char_start(text, text.size());
    const std::size_t length = core::utf8_length_from_lead(static_cast<unsigned char>(text[lead]));
    return text.size() - lead < length ? begin + lead : end;
}

}  // namespace

HtmlTokenizer::HtmlTokenizer(TokenSink& sink) : sink_(sink) {}

void HtmlTokenizer::feed(std::string_view piece) {
    if (stopped_) {
        return;
    }
    // With nothing pending the piece is read in place and only its unread tail is copied.
    if (pending_.empty()) {
        const std::size_t read = tokenize(piece, false);
        // A sink that stopped early (having found what it wanted) leaves the rest of a whole
        // page unread; none of it is kept.
        pending_.assign(stopped_ ? std::string_view() : piece.substr(read));
    } else {
        pending_ += piece;
        if (pending_.size() < retry_at_) {
            return;
        }
        pending_.erase(0, tokenize(pending_, false));
    }
    // Waiting for the input to double keeps a long unfinished token from being scanned again for
    // each small piece. With 100 bytes pending the next try comes at max(200, 356) = 356 bytes,
    // with 1000 at 2000. Until then, complete tokens that have joined pending_ wait as well.
    retry_at_ = std::max(2 * pending_.size(), pending_.size() + LEAST_RETRY_GROWTH);
}

void HtmlTokenizer::finish() {
    if (!stopped_) {
        tokenize(pending_, true);
    }
    pending_.clear();
}

// Returns how many bytes were read. Unless the sink stopped it, the rest starts with an unfinished
// token, which must be passed again from its first byte together with what follows.
std::size_t HtmlTokenizer::tokenize(std::string_view input, bool last) {
    const char* const begin = input.data();
    const char* const end = begin + input.size();
    const char* at = begin;
    while (at < end && !stopped_) {
        const char* next = nullptr;
        // element_text may return the very position it was given, when the end tag follows at once
        // as in "<title></title>". The loop still gets on, since the mode is then data and markup
        // reads the tag.
        if (mode_ != Mode::data) {
            next = element_text(at, end, last);
        } else if (*at == '<' && at + 1 < end && starts_markup(at[1])) {
            next = markup(at, end, last);
        } else if (*at == '<' && at + 1 == end && !last) {
            next = nullptr;
        } else {
            next = data_text(at, end, last);
        }
        if (next == nullptr) {
            break;
        }
        at = next;
    }
    return static_cast<std::size_t>(at - begin);
}

// Text up to the next markup; a "<" that starts none is text.
const char* HtmlTokenizer::data_text(const char* at, const char* end, bool last) {
    // tokenize has already ruled out that a "<" here starts markup, so the search begins after it.
    const char* stop = *at == '<' ? at + 1 : at;
    for (;;) {
        stop = find(stop, end, '<');
        if (stop == end || (stop + 1 == end && !last)) {
            break;
        }
        if (stop + 1 < end && starts_markup(stop[1])) {
            break;
        }
        ++stop;
    }
    // Where the text stops before a "<", nothing can extend a reference any more and no cut is
    // needed. At the end of a piece, "fish &am" reports "fish " and keeps "&am".
    if (stop == end && !last) {
        // A reference or a character that the next piece may finish waits for it.
        const char* cut = at + unfinished_reference(std::string_view(at, end - at));
        cut = whole_characters(at, cut);
        if (cut == at) {
            return nullptr;
        }
        stop = cut;
    }
    report_text(at, stop, TextKind::decoded, true);
    return stop;
}

// The content of script, style, title and the like, up to the end tag of the same name.
const char* HtmlTokenizer::element_text(const char* at, const char* end, bool last) {
    const bool decode = mode_ == Mode::rcdata;
    const TextKind kind = mode_ == Mode::raw_text ? TextKind::raw : TextKind::decoded;
    if (mode_ == Mode::plaintext) {
        const char* const stop = last ? end : whole_characters(at, end);
        report_text(at, stop, kind, false);
        return stop == at ? nullptr : stop;
    }
    // "</name" and the character after it.
    const std::size_t end_tag = 2 + text_element_.size() + 1;
    const char* stop = end;
    for (const char* open = find(at, end, '<'); open < end; open = find(open + 1, end, '<')) {
        const auto left = static_cast<std::size_t>(end - open);
        // Here all of a possible end tag is in view, for title 2 + 5 + 1 = 8 bytes. The last must
        // end a name, so "</titles>" stays content. With fewer bytes, what there is of "</ti" is
        // compared with "ti" alone; at the end of all input it is text.
        if (left >= end_tag) {
            if (open[1] == '/' && starts_with_ignoring_case(open + 2, end, text_element_) &&
                (DELIMITERS[static_cast<unsigned char>(open[end_tag - 1])] & ENDS_NAME) != 0) {
                report_text(at, open, kind, decode);
                // The end tag itself is left in place for markup, which is reached only in data
                // mode.
                mode_ = Mode::data;
                return open;
            }
        } else if (!last &&
                   (left == 1 ||
                    (open[1] == '/' && starts_with_ignoring_case(
                                           open + 2, end, text_element_.substr(0, left - 2))))) {
            // What may still become the end tag waits for the next piece.
            stop = open;
            break;
        }
    }
    if (!last) {
        if (decode) {
            stop = at + unfinished_reference(std::string_view(at, stop - at));
        }
        stop = whole_characters(at, stop);
    }
    report_text(at, stop, kind, decode);
    return stop == at ? nullptr : stop;
}

// At "<" followed by a letter, "/", "!" or "?".
const char* HtmlTokenizer::markup(const char* at, const char* end, bool last) {
    const char after = at[1];
    if (is_ascii_letter(after)) {
        return tag(at + 1, end, last, false);
    }
    if (after == '?') {
        return bogus_comment(at + 1, end, last);
    }
    if (after == '/') {
        if (at + 2 == end) {
            // These two bytes do not yet tell an end tag from "</>" or a bogus comment; at the end
            // of all input they are text.
            if (!last) {
                return nullptr;
            }
            report_text(at, end, TextKind::decoded, false);
            return end;
        }
        if (is_ascii_letter(at[2])) {
            return tag(at + 2, end, last, true);
        }
        if (at[2] == '>') {
            return at + 3;
        }
        return bogus_comment(at + 2, end, last);
    }
    // "<!"
    constexpr std::string_view COMMENT = "<!--";
    const auto left = static_cast<std::size_t>(end - at);
    if (left < COMMENT.size() && !last && COMMENT.starts_with(std::string_view(at, left))) {
        return nullptr;
    }
    if (std::string_view(at, std::min(left, COMMENT.size())) == COMMENT) {
        return comment(at + COMMENT.size(), end, last);
    }
    const char* const body = at + 2;
    const char* const close = find(body, end, '>');
    if (close == end && !last) {
        return nullptr;
    }
    // A doctype is read and dropped without an event; other declarations become comments.
    if (!starts_with_ignoring_case(body, close, "doctype")) {
        sink_.comment(std::string_view(body, close - body));
    }
    return close == end ? end : close + 1;
}

// After "<!--": up to "-->" or "--!>"; "<!-->" and "<!--->" are empty comments.
const char* HtmlTokenizer::comment(const char* body, const char* end, bool last) {
    // These are tested apart because the loop below looks back only within the body and does not
    // count the dashes of "<!--" itself. With just "-" in view "->" is still possible, so the
    // comment waits.
    for (const std::string_view empty : {">", "->"}) {
        const auto left = static_cast<std::size_t>(end - body);
        if (left < empty.size() && !last && empty.starts_with(std::string_view(body, left))) {
            return nullptr;
        }
        if (std::string_view(body, std::min(left, empty.size())) == empty) {
            sink_.comment({});
            return body + empty.size();
        }
    }
    // Each ">" is judged by the bytes before it. In the body "a-->" it stands at 3, so the content
    // is 3 - 2 = 1 byte; in "a--!>" it stands at 4, and 4 - 3 = 1 again.
    for (const char* close = find(body, end, '>'); close < end; close = find(close + 1, end, '>')) {
        if (close - body >= 2 && close[-1] == '-' && close[-2] == '-') {
            sink_.comment(std::string_view(body, close - 2 - body));
            return close + 1;
        }
        if (close - body >= 3 && close[-1] == '!' && close[-2] == '-' && close[-3] == '-') {
            sink_.comment(std::string_view(body, close - 3 - body));
            return close + 1;
        }
    }
    if (!last) {
        return nullptr;
    }
    sink_.comment(std::string_view(body, end - body));
    return end;
}

// "<?...>", "</ ...>" and "<!...>" that is no comment: its content up to ">" as a comment.
const char* HtmlTokenizer::bogus_comment(const char* body, const char* end, bool last) {
    const char* const close = find(body, end, '>');
    if (close == end && !last) {
        return nullptr;
    }
    // The "?" of "<?a?>" is part of the content, which is "?a?"; "</ x>" gives " x".
    sink_.comment(std::string_view(body, close - body));
    return close == end ? end : close + 1;
}

// A start or end tag from its name on; an end of input inside it drops it.
const char* HtmlTokenizer::tag(const char* name, const char* end, bool last, bool is_end) {
    const char* at = skip_until(name, end, ENDS_NAME);
    const Span tag_name{name, static_cast<std::size_t>(at - name)};
    // Running out of input means waiting for more or, with last set, skipping the rest; the sink
    // hears of a tag only once its ">" is found.
    const char* const incomplete = last ? end : nullptr;
    // An earlier attempt at this tag may have left attributes here before it ran out of input.
    raw_attributes_.clear();
    bool self_closing = false;
    for (;;) {
        at = skip_space(at, end);
        if (at == end) {
            return incomplete;
        }
        if (*at == '>') {
            ++at;
            break;
        }
        if (*at == '/') {
            ++at;
            if (at == end) {
                return incomplete;
            }
            // Only a "/" right before ">" marks the tag as self-closing; others are passed over
            // like a space, so "<a/b>" has an attribute b.
            if (*at == '>') {
                self_closing = true;
                ++at;
                break;
            }
            continue;
        }
        // A name may start with "=", which is then part of it.
        RawAttribute attribute;
        const char* const attribute_name = at;
        // Searching from at + 1 takes at least one byte, so the loop moves on even from a "=".
        at = skip_until(at + 1, end, ENDS_ATTRIBUTE_NAME);
        attribute.name = {attribute_name, static_cast<std::size_t>(at - attribute_name)};
        at = skip_space(at, end);
        if (at == end) {
            return incomplete;
        }
        if (*at == '=') {
            at = skip_space(at + 1, end);
            if (at == end) {
                return incomplete;
            }
            // Set even when nothing follows, as in "<a b=>": b then has an empty value, while in
            // "<a b>" it has none.
            attribute.has_value = true;
            if (*at == '"' || *at == '\'') {
                const char* const value = at + 1;
                const char* const close = find(value, end, *at);
                if (close == end) {
                    return incomplete;
                }
                attribute.value = {value, static_cast<std::size_t>(close - value)};
                at = close + 1;
            } else if (*at != '>') {
                const char* const value = at;
                at = skip_until(at, end, ENDS_UNQUOTED_VALUE);
                if (at == end) {
                    return incomplete;
                }
                attribute.value = {value, static_cast<std::size_t>(at - value)};
            }
        }
        raw_attributes_.push_back(attribute);
    }
    report_tag(tag_name, is_end, self_closing);
    return at;
}

// Returns the name itself when nothing changes; otherwise writes it at out, which moves past it,
// and returns a view of that copy. A NUL becomes the three bytes of U+FFFD, and letters beyond
// ASCII keep their case.
std::string_view HtmlTokenizer::lower_case(Span name, char*& out) {
    const std::string_view bytes(name.begin, name.size);
    if (std::none_of(bytes.begin(), bytes.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || c == '\0'; })) {
        return bytes;
    }
    char* const start = out;
    for (const char c : bytes) {
        if (c == '\0') {
            out = core::write_utf8(core::REPLACEMENT_CHARACTER, out);
        } else {
            *out++ = to_ascii_lower(c);
        }
    }
    return {start, static_cast<std::size_t>(out - start)};
}

void HtmlTokenizer::report_tag(Span name, bool is_end, bool self_closing) {
    // Room for every name and value decoded, so that views into scratch_ stay valid.
    std::size_t room = name.size;
    if (!is_end) {
        for (const RawAttribute& attribute : raw_attributes_) {
            room += attribute.name.size + attribute.value.size;
        }
    }
    // Resizing may move the buffer, so it happens once, before the first view into it is taken.
    scratch_.resize(std::max(scratch_.size(), room * MOST_BYTES_DECODED_PER_BYTE));
    char* out = scratch_.data();
    const std::string_view tag_name = lower_case(name, out);
    if (is_end) {
        sink_.end_tag(tag_name);
        return;
    }
    attributes_.clear();
    attribute_names_.clear();
    for (const RawAttribute& raw : raw_attributes_) {
        char* const mark = out;
        HtmlAttribute attribute{lower_case(raw.name, out), std::nullopt};
        bool repeated = false;
        if (attributes_.size() < ATTRIBUTES_COMPARED_IN_TURN) {
            repeated = std::any_of(
                attributes_.begin(), attributes_.end(),
                [&](const HtmlAttribute& before) { return before.name == attribute.name; });
        } else {
            // Filled from the 16 attributes kept so far when the next one comes; after that each
            // new name is added by its own lookup. This keeps a tag with very many attributes from
            // taking quadratic time.
            if (attribute_names_.empty()) {
                for (const HtmlAttribute& before : attributes_) {
                    attribute_names_.insert(before.name);
                }
            }
            repeated = !attribute_names_.insert(attribute.name).second;
        }
        if (repeated) {
            // The first of the same name wins; this one's bytes are not kept.
            out = mark;
            continue;
        }
        if (raw.has_value) {
            const std::string_view value(raw.value.begin, raw.value.size);
            // A value with nothing to decode stays a view of the input and costs no copy.
            if (contains(raw.value.begin, raw.value.begin + raw.value.size, '&') ||
                contains(raw.value.begin, raw.value.begin + raw.value.size, '\0')) {
                char* const start = out;
                out = decode_references(value, ReferenceContext::attribute, out);
                attribute.value = std::string_view(start, out - start);
            } else {
                attribute.value = value;
            }
        }
        attributes_.push_back(attribute);
    }
    const auto text_element =
        std::find_if(std::begin(TEXT_ELEMENTS), std::end(TEXT_ELEMENTS),
                     [&](const TextElement& element) { return element.name == tag_name; });
    sink_.start_tag(tag_name, attributes_, self_closing);
    // The mode counts from the next round of tokenize on, so the bytes right after the tag are
    // already read as its content.
    if (text_element != std::end(TEXT_ELEMENTS)) {
        mode_ = text_element->mode;
        text_element_ = text_element->name;
    }
}

void HtmlTokenizer::report_text(const char* begin, const char* end, TextKind kind, bool decode) {
    if (begin == end) {
        return;
    }
    const std::string_view text(begin, static_cast<std::size_t>(end - begin));
    // Text with neither a "&" to decode nor a NUL goes to the sink as a view of the input. When
    // only NULs are to be replaced, the none context leaves any "&" as written, which script
    // content needs.
    const bool has_reference = decode && contains(begin, end, '&');
    if (!has_reference && !contains(begin, end, '\0')) {
        sink_.text(text, kind);
        return;
    }
    scratch_.resize(std::max(scratch_.size(), text.size() * MOST_BYTES_DECODED_PER_BYTE));
    char* const out = decode_references(
        text, has_reference ? ReferenceContext::text : ReferenceContext::none, scratch_.data());
    sink_.text(std::string_view(scratch_.data(), static_cast<std::size_t>(out - scratch_.data())),
               kind);
}

}  // namespace quorvel::html
