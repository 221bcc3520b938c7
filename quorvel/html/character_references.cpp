/*
 * Turns character references into the UTF-8 they stand for, in one pass into a buffer that the
 * caller has sized. At an "&" that may start one, decode_references hands the rest of the input to
 * the numeric or the named decoder; these write through the shared output pointer and return the
 * bytes they read, or 0 with nothing written. Both take the end of their input as the end of the
 * reference, so a caller that reads in pieces first asks unfinished_reference where to cut.
 */
#include "character_references.hpp"

#include <algorithm>
#include <array>

#include "named_references.hpp"
#include "quorvel/core/character_classes.hpp"
#include "quorvel/core/utf8.hpp"

namespace quorvel::html {

namespace {

using character_classes::hex_digit_value;
using character_classes::is_ascii_alphanumeric;
using character_classes::is_ascii_digit;
using core::REPLACEMENT_CHARACTER;
using core::write_utf8;

constexpr char32_t LARGEST_CODE_POINT = 0x10FFFF;

// The longest legacy name, one that may stand without ";".
constexpr std::size_t LONGEST_LEGACY_NAME = 6;

// What "&#128;" to "&#159;" stand for: pages that write them mean windows-1252, whose
// characters there browsers show; the five codes it leaves unassigned stay as they are.
constexpr std::array<char16_t, 32> WINDOWS_1252_C1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A binary search, so NAMED_REFERENCES must be ordered by name. The ";" counts as part of a name:
// "&amp;" is looked up as "amp;", a legacy "&amp" as "amp".
const NamedReference* find_named(std::string_view name) {
    const auto found = std::lower_bound(
        NAMED_REFERENCES.begin(), NAMED_REFERENCES.end(), name,
        [](const NamedReference& reference, std::string_view key) { return reference.name < key; });
    return found != NAMED_REFERENCES.end() && found->name == name ? &*found : nullptr;
}

// Turns zero, surrogates and anything too large, the saturated value included, into U+FFFD. For
// "&#128;" the index is 0x80 - 0x80 = 0, which gives U+20AC.
char32_t fix_numeric(char32_t value) {
    if (value == 0 || value > LARGEST_CODE_POINT || (value >= 0xD800 && value <= 0xDFFF)) {
        return REPLACEMENT_CHARACTER;
    }
    if (value >= 0x80 && value <= 0x9F) {
        return WINDOWS_1252_C1[value - 0x80];
    }
    return value;
}

// "&#...": the bytes read, or 0 when no digit follows and the text stays as written.
std::size_t decode_numeric(std::string_view in, char*& out) {
    std::size_t at = 2;
    const bool hex = at < in.size() && (in[at] == 'x' || in[at] == 'X');
    at += hex ? 1 : 0;
    const std::size_t digits = at;
    char32_t value = 0;
    for (; at < in.size(); ++at) {
        const int digit =
            hex ? hex_digit_value(in[at]) : (is_ascii_digit(in[at]) ? in[at] - '0' : -1);
        if (digit < 0) {
            break;
        }
        // Saturates above the largest code point, however many digits follow.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit),
                                   LARGEST_CODE_POINT + 1);
    }
    // No digit was read: "&#;" and "&#x;" stay text, the "x" included.
    if (at == digits) {
        return 0;
    }
    if (at < in.size() && in[at] == ';') {
        ++at;
    }
    out = write_utf8(fix_numeric(value), out);
    return at;
}

// "&name;" or a legacy "&name": the bytes read, or 0 when the text stays as written.
std::size_t decode_named(std::string_view in, ReferenceContext context, char*& out) {
    std::size_t run = 1;
    while (run < in.size() && is_ascii_alphanumeric(in[run])) {
        ++run;
    }
    // At "&amp;" run is 4, so substr(1, run) takes "amp;" with its semicolon. When that name is
    // unknown, a legacy name at its start still counts: in text, "&ampx;" becomes "&" followed by
    // "x;".
    if (run < in.size() && in[run] == ';') {
        if (const NamedReference* reference = find_named(in.substr(1, run))) {
            out = std::copy(reference->text.begin(), reference->text.end(), out);
            return run + 1;
        }
    }
    // The longest legacy name the run starts with.
    for (std::size_t end = std::min(run, LONGEST_LEGACY_NAME + 1); end > 1; --end) {
        const NamedReference* reference = find_named(in.substr(1, end - 1));
        if (reference == nullptr) {
            continue;
        }
        // Giving up here loses nothing: a shorter name would be followed by one of the run's own
        // letters or digits and fail the same test.
        if (context == ReferenceContext::attribute && end < in.size() &&
            (is_ascii_alphanumeric(in[end]) || in[end] == '=')) {
            return 0;
        }
        out = std::copy(reference->text.begin(), reference->text.end(), out);
        return end;
    }
    return 0;
}

}  // namespace

char* decode_references(std::string_view in, ReferenceContext context, char* out) {
    std::size_t at = 0;
    while (at < in.size()) {
        const char c = in[at];
        if (c == '\0') {
            out = write_utf8(REPLACEMENT_CHARACTER, out);
            ++at;
            continue;
        }
        if (c != '&' || context == ReferenceContext::none) {
            *out++ = c;
            ++at;
            continue;
        }
        const std::string_view rest = in.substr(at);
        const std::size_t used = rest.size() > 1 && rest[1] == '#'
                                     ? decode_numeric(rest, out)
                                     : decode_named(rest, context, out);
        if (used == 0) {
            *out++ = '&';
            ++at;
        } else {
            at += used;
        }
    }
    return out;
}

// Walks back over what a reference may consist of and looks for "&" in front. For "a &#12" it
// stops at 3, finds "&" at 2 and returns 2; "&amp;" ends in ";", so nothing waits.
std::size_t unfinished_reference(std::string_view in) {
    std::size_t start = in.size();
    while (start > 0 && (is_ascii_alphanumeric(in[start - 1]) || in[start - 1] == '#')) {
        --start;
    }
    return start > 0 && in[start - 1] == '&' ? start - 1 : in.size();
}

}  // namespace quorvel::html
