#include "options.hpp"

#include <cstdio>
#include <string_view>

namespace quorvel_cli {

namespace {

constexpr std::string_view USAGE =
    "Usage: quorvel [--gfm [--base URL]] [FILE]\n"
    "Converts an HTML fragment to Markdown. Reads FILE, or standard input when no FILE\n"
    "(or \"-\") is given, and writes the Markdown to standard output exactly as converted.\n"
    "The input must be UTF-8. Name a file that begins with \"-\" as ./-name.\n"
    "  --gfm       write CommonMark with GitHub tables, keeping the page's structure\n"
    "  --base URL  with --gfm: resolve relative links and images against URL\n";

}  // namespace

std::variant<Options, int> parse_options(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "-h" || a == "--help") {
            std::fputs(USAGE.data(), stdout);
            return 0;
        }
        if (a == "--gfm") {
            options.gfm = true;
        } else if (a == "--base" && i + 1 < arguments.size()) {
            options.base = arguments[++i];
        } else if (a.size() > 1 && a.front() == '-') {
            std::fprintf(stderr, "quorvel: unknown option %s\n", a.c_str());
            std::fputs(USAGE.data(), stderr);
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() > 1 || (options.base && !options.gfm)) {
        std::fputs(USAGE.data(), stderr);
        return 2;
    }
    if (!files.empty())
        options.input = files.front();
    return options;
}

}  // namespace quorvel_cli
