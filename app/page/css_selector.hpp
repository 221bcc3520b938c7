// The CSS selectors of the site table, read into a form that can be matched against elements.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace clip2md {

class CssSelectorError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// How a compound selector relates to the one before it.
enum class Combinator {
    descendant,  // white space: any ancestor matched the one before
    child,       // ">": the parent matched the one before
};

// One compound selector, such as "div.a#b": every condition must hold for an element.
struct CompoundSelector {
    Combinator combinator = Combinator::descendant;  // joins it to the one before; unused first
    std::string type;                                // lower case; empty for any element
    std::vector<std::string> classes;                // each a whole token of the class attribute
    std::vector<std::string> ids;                    // each equal to the id attribute
    // ":not(...)": elements that one of these matches are not matched. Each is a compound
    // without a combinator or a negation of its own.
    std::vector<CompoundSelector> negations;
};

struct CssSelector {
    std::vector<CompoundSelector> compounds;  // outermost first; never empty
    bool selects_text = false;  // "::text": the matched elements' own text children instead
};

// Understood: type selectors (ASCII names, matched in lower case as the HTML parser stores them),
// ".class", "#id", ":not(...)" of a compound of these, compounds of these such as "div.a#b",
// the child combinator ">" and the descendant combinator (white space), and a trailing "::text".
// Anything else throws CssSelectorError naming the selector and the offset.
CssSelector parse_css_selector(std::string_view selector);

// The selectors of a list such as "#a, .b > p", in their order, white space around each left
// out; a list without a comma is its one selector. Each is still to be parsed.
std::vector<std::string_view> split_selector_list(std::string_view list);

}  // namespace clip2md
