/*
 * Rewrites body markup before conversion: link tags go while the text between them stays, and br
 * start tags become line feeds. clean_body jumps from one "<" to the next and asks read_tag where
 * the tag ends. Comments and the content of script and style are copied unexamined, so that
 * tag-like text in them is left alone.
 */
#include "body_cleanup.hpp"

#include <algorithm>
#include <optional>

#include "character_classes.hpp"

namespace clip2md {

namespace {

using character_classes::is_ascii_digit;
using character_classes::is_ascii_letter;
using character_classes::is_html_space;
using character_classes::to_ascii_lower;

// Only text is folded to lower case, so a needle with a capital letter would never match.
std::size_t find_ignoring_case(std::string_view text, std::string_view lower_needle,
                               std::size_t from) {
    for (std::size_t pos = from; pos + lower_needle.size() <= text.size(); ++pos) {
        std::size_t i = 0;
        while (i < lower_needle.size() && to_ascii_lower(text[pos + i]) == lower_needle[i]) {
            ++i;
        }
        if (i == lower_needle.size()) {
            return pos;
        }
    }
    return std::string_view::npos;
}

// name is a view into the markup, so a Tag must not outlive it.
struct Tag {
    std::string_view name;  // as written
    bool is_end;
    std::size_t end;  // one past its ">"
};

// The size check comes first because std::equal with three iterators would otherwise read past the
// end of lower.
bool name_is(std::string_view name, std::string_view lower) {
    return name.size() == lower.size() &&
           std::equal(name.begin(), name.end(), lower.begin(),
                      [](char c, char l) { return to_ascii_lower(c) == l; });
}

// The tag that starts with the "<" at markup[lt], or nothing when that "<" starts no tag.
std::optional<Tag> read_tag(std::string_view markup, std::size_t lt) {
    std::size_t pos = lt + 1;
    const bool is_end = pos < markup.size() && markup[pos] == '/';
    if (is_end) {
        ++pos;
    }
    // Without a letter here, as in "a < b", "<3" or a doctype, the "<" starts no tag.
    if (pos >= markup.size() || !is_ascii_letter(markup[pos])) {
        return std::nullopt;
    }
    const std::size_t name_start = pos;
    while (pos < markup.size() && (is_ascii_letter(markup[pos]) || is_ascii_digit(markup[pos]))) {
        ++pos;
    }
    const std::string_view name = markup.substr(name_start, pos - name_start);
    // A quoted attribute value may hold ">".
    char quote = 0;
    // A quote opens a value only after "=", with white space allowed between them. A stray quote
    // elsewhere in the tag therefore cannot hide the closing ">".
    bool after_equals = false;
    for (; pos < markup.size(); ++pos) {
        const char c = markup[pos];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '>') {
            return Tag{name, is_end, pos + 1};
        } else if (after_equals && (c == '"' || c == '\'')) {
            quote = c;
        }
        // This runs inside quoted values too. For a value ending in "=", the closing quote clears
        // the flag again.
        if (c == '=') {
            after_equals = true;
        } else if (!is_html_space(c)) {
            after_equals = false;
        }
    }
    // The markup ended inside the tag; the caller then keeps the "<" as text.
    return std::nullopt;
}

}  // namespace

// What is kept is copied in runs, up to each tag that changes.
std::string clean_body(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    std::size_t copied = 0;  // markup before this is in out
    // Calls must go from left to right without overlap, since from - copied would wrap around if
    // from were before copied.
    const auto replace = [&](std::size_t from, std::size_t to, std::string_view with) {
        out.append(markup.substr(copied, from - copied));
        out.append(with);
        copied = to;
    };
    std::size_t pos = 0;
    while (pos < markup.size()) {
        const std::size_t lt = markup.find('<', pos);
        if (lt == std::string_view::npos) {
            break;
        }
        if (markup.compare(lt, 4, "<!--") == 0) {
            const std::size_t close = markup.find("-->", lt + 4);
            // An unclosed comment runs to the end of the markup.
            pos = close == std::string_view::npos ? markup.size() : close + 3;
            continue;
        }
        const std::optional<Tag> tag = read_tag(markup, lt);
        if (!tag) {
            // Steps over this "<" alone, so that in "<<br>" the second one is still read as a tag.
            pos = lt + 1;
            continue;
        }
        pos = tag->end;
        if (name_is(tag->name, "a")) {
            replace(lt, pos, "");
        } else if (name_is(tag->name, "br") && !tag->is_end) {
            replace(lt, pos, "\n");
        } else if (!tag->is_end) {
            const std::string_view raw_end_tag = name_is(tag->name, "script")  ? "</script"
                                                 : name_is(tag->name, "style") ? "</style"
                                                                               : "";
            if (!raw_end_tag.empty()) {
                // Stops at the end tag, which the next round reads like any other. With no end
                // tag, npos is the largest size_t, so min gives the end of the markup.
                pos = std::min(find_ignoring_case(markup, raw_end_tag, pos), markup.size());
            }
        }
    }
    // The rest after the last change, or the whole markup when nothing changed.
    out.append(markup.substr(copied));
    return out;
}

}  // namespace clip2md
