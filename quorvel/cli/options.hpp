// The filter's command line: quorvel [--article] [--gfm] [--base URL] [FILE].
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvel_cli {

struct Options {
    bool gfm = false;
    // Only the page's article (found by quorvel::find_article), under its title.
    bool article = false;
    std::optional<std::string> base;
    std::string input = "-";  // a file name, or "-" for standard input
};

// The options that arguments (those after the program's name) give. When they ask for the usage,
// or cannot be understood, the usage is printed and the exit status to end with is returned
// instead: 0 for a request, 2 for a mistake.
std::variant<Options, int> parse_options(const std::vector<std::string>& arguments);

}  // namespace quorvel_cli
