/*
 * Turns a selector's text into a CssSelector: compounds from left to right, each with the
 * combinator that ties it to the one before. Parser reads with a single position that moves
 * forward: parse() calls compound(), which calls conditions(), which calls name(), and each leaves
 * the position just behind what it read. Whatever does not fit throws a CssSelectorError with the
 * offset. Lists are cut apart by split_selector_list() beforehand, as the parser itself knows no
 * commas.
 */
#include "page/css_selector.hpp"

#include <algorithm>

#include "quorvel/core/character_classes.hpp"

namespace clip2md {

namespace {

constexpr std::string_view TEXT_PSEUDO_ELEMENT = "::text";
constexpr std::string_view NEGATION = ":not(";

using character_classes::is_ascii_digit;
using character_classes::is_ascii_letter;

bool is_name_start(char c) {
    // Bytes from 0x80 up make up the non-ASCII characters of UTF-8, so they pass without decoding.
    // The cast matters where char is signed and they would be negative.
    return is_ascii_letter(c) || c == '_' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

bool is_name_char(char c) {
    return is_name_start(c) || is_ascii_digit(c);
}

// Stricter than name(): "-x" will do for a class or an id, but not for a type.
bool is_ascii_type_name(std::string_view name) {
    if (name.empty() || !(is_ascii_letter(name.front()) || name.front() == '_')) {
        return false;
    }
    for (char c : name) {
        if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

class Parser {
  public:
    explicit Parser(std::string_view selector) : whole_(selector), selector_(selector) {}

    CssSelector parse() {
        CssSelector parsed;
        // Cut off first, since the grammar below has no "::". Only the end goes, so offsets still
        // fit the whole selector.
        if (selector_.ends_with(TEXT_PSEUDO_ELEMENT)) {
            parsed.selects_text = true;
            selector_.remove_suffix(TEXT_PSEUDO_ELEMENT.size());
        }
        skip_spaces();
        // An empty selector, or one of spaces alone, fails in here, so the result has at least one
        // compound.
        parsed.compounds.push_back(compound(Combinator::descendant));
        while (pos_ < selector_.size()) {
            // Space alone means descendant, as in "div p", but around ">" it means nothing: "div >
            // p" and "div>p" parse alike. With neither, as at the ":" of "a:hover", the selector
            // is refused.
            const bool had_space = skip_spaces();
            if (pos_ == selector_.size()) {
                break;
            }
            Combinator combinator = Combinator::descendant;
            if (selector_[pos_] == '>') {
                ++pos_;
                skip_spaces();
                combinator = Combinator::child;
            } else if (!had_space) {
                fail("unsupported syntax");
            }
            parsed.compounds.push_back(compound(combinator));
        }
        return parsed;
    }

  private:
    // An optional type selector (any element without one) followed by class, id and negated
    // conditions.
    CompoundSelector compound(Combinator combinator) {
        CompoundSelector step;
        step.combinator = combinator;
        conditions(step);
        // Negations close a compound: "p.a:not(.b)" is read, but "p:not(.b).a" comes back to
        // parse() at ".a", which fails there for want of a space.
        while (selector_.substr(pos_).starts_with(NEGATION)) {
            pos_ += NEGATION.size();
            skip_spaces();
            CompoundSelector& negated = step.negations.emplace_back();
            // Not compound(), so a negation holds neither another negation nor a combinator:
            // ":not(.a .b)" fails at ".b", where ")" is due.
            conditions(negated);
            skip_spaces();
            if (pos_ == selector_.size() || selector_[pos_] != ')') {
                fail("expected \")\"");
            }
            ++pos_;
        }
        return step;
    }

    // The type, classes and ids of a compound; at least one of them.
    void conditions(CompoundSelector& step) {
        if (pos_ < selector_.size() && is_name_start(selector_[pos_])) {
            const std::size_t start = pos_;
            const std::string_view type = name();
            // HTML's own tag names are ASCII, and the parser stores them in lower case: any
            // other name could never select anything, so it is taken for a mistake.
            if (!is_ascii_type_name(type)) {
                // name() has moved past the name; going back makes the reported offset point at
                // its start.
                pos_ = start;
                fail(
                    "a type name must be ASCII letters, digits, \"_\" and \"-\", not starting "
                    "with a digit or \"-\"");
            }
            for (char c : type) {
                step.type += character_classes::to_ascii_lower(c);
            }
        }
        while (pos_ < selector_.size() && (selector_[pos_] == '.' || selector_[pos_] == '#')) {
            const char kind = selector_[pos_++];
            (kind == '.' ? step.classes : step.ids).emplace_back(name());
        }
        // This also refuses "*" and a compound that begins with ":not(", as neither gives a type,
        // class or id first.
        if (step.type.empty() && step.classes.empty() && step.ids.empty()) {
            fail("expected a type, class or id");
        }
    }

    // A name is a run of letters, digits, "_", "-" and non-ASCII characters not starting with a
    // digit.
    std::string_view name() {
        const std::size_t start = pos_;
        if (pos_ < selector_.size() && is_name_start(selector_[pos_])) {
            while (pos_ < selector_.size() && is_name_char(selector_[pos_])) {
                ++pos_;
            }
        }
        if (pos_ == start) {
            fail("expected a name");
        }
        return selector_.substr(start, pos_ - start);
    }

    // Tells whether it skipped anything, which is how parse() recognises a descendant combinator.
    bool skip_spaces() {
        const std::size_t start = pos_;
        while (pos_ < selector_.size() && character_classes::is_html_space(selector_[pos_])) {
            ++pos_;
        }
        return pos_ != start;
    }

    [[noreturn]] void fail(std::string_view what) const {
        throw CssSelectorError("CSS selector \"" + std::string(whole_) +
                               "\": " + std::string(what) + " at offset " + std::to_string(pos_));
    }

    // Kept uncut so that error messages quote the selector as it was given.
    std::string_view whole_;
    std::string_view selector_;  // whole_ without a trailing "::text"
    std::size_t pos_ = 0;
};

}  // namespace

CssSelector parse_css_selector(std::string_view selector) {
    return Parser(selector).parse();
}

std::vector<std::string_view> split_selector_list(std::string_view list) {
    std::vector<std::string_view> selectors;
    for (std::size_t start = 0;;) {
        // Without a further comma, find() gives npos, which min() turns into the list's end; that
        // value also ends the loop below.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string_view item = list.substr(start, comma - start);
        while (!item.empty() && character_classes::is_html_space(item.front())) {
            item.remove_prefix(1);
        }
        while (!item.empty() && character_classes::is_html_space(item.back())) {
            item.remove_suffix(1);
        }
        // Empty items are kept: "a,,b" gives "a", "" and "b", and an empty list gives one empty
        // item, which parse_css_selector() refuses. The items are views into list, so its
        // characters must outlive them.
        selectors.push_back(item);
        if (comma == list.size()) {
            return selectors;
        }
        start = comma + 1;
    }
}

}  // namespace clip2md
