// The filter's --article mode: the page's article alone, its title as a heading over its body.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "options.hpp"

namespace quorvel_cli {

// A page in which no article was found.
class NoArticle : public std::runtime_error {
  public:
    NoArticle() : std::runtime_error("no article found in the page") {}
};

// The article's Markdown in the mode options ask for; throws quorvel::InvalidUtf8 for input
// that is not UTF-8 and NoArticle for a page without one.
std::string convert_article(std::string_view html, const Options& options);

}  // namespace quorvel_cli
