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
};

struct CssSelector {
    std::vector<CompoundSelector> compounds;  // outermost first; never empty
    bool selects_text = false;  // "::text": the matched elements' own text children instead
};

// Understood: type selectors (ASCII names, matched in lower case as the HTML parser stores them),
// ".class", "#id", compounds of these such as "div.a#b", the child combinator ">" and the
// descendant combinator (white space), and a trailing "::text". Anything else throws
// CssSelectorError naming the selector and the offset.
CssSelector parse_css_selector(std::string_view selector);

}  // namespace clip2md
