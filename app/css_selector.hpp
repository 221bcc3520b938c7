// Translating the CSS selectors of the site table into XPath for libxml2.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace clip2md {

class CssSelectorError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The XPath expression that selects, over a whole HTML document, what selector selects.
// Understood: type selectors (ASCII names, matched in lower case as the HTML parser stores them),
// ".class" (a whole class token), "#id", compounds of these such as "div.a#b", the child
// combinator ">" and the descendant combinator (white space), and a trailing "::text", which
// selects the matched elements' own text children. Anything else throws CssSelectorError.
std::string css_to_xpath(std::string_view selector);

}  // namespace clip2md
