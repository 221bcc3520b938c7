#include "options.hpp"

#include <cstdio>
#include <string>
#include <string_view>

namespace quorvel_cli {

namespace {

constexpr std::string_view USAGE =
    "Usage: quorvel [--article] [--gfm] [--base URL] [FILE]\n"
    "Converts an HTML fragment to Markdown. Reads FILE, or standard input when no FILE\n"
    "(or \"-\") is given, and writes the Markdown to standard output exactly as converted.\n"
    "The input must be UTF-8. Name a file that begins with \"-\" as ./-name.\n"
    "  --gfm       write CommonMark with GitHub tables, keeping the page's structure\n"
    "  --article   convert only the page's article, under its title as a heading\n"
    "  --base URL  with --gfm: resolve relative links and images against URL, an absolute\n"
    "              http or https address\n"
    "  --version   show the version and exit\n";

// Whether base can be resolved against: the scheme, "://" and a host at least. Anything else
// would leave relative addresses as they are without a word, or make nonsense of them.
bool is_absolute_http_address(std::string_view base) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (base.size() > scheme.size() && base.substr(0, scheme.size()) == scheme) {
            const char first_of_host = base[scheme.size()];
            return first_of_host != '/' && first_of_host != '?' && first_of_host != '#';
        }
    }
    return false;
}

int usage_error(const std::string& message) {
    std::fprintf(stderr, "quorvel: %s\n", message.c_str());
    std::fputs(USAGE.data(), stderr);
    return 2;
}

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
        if (a == "-V" || a == "--version") {
            std::fputs("quorvel " QUORVEL_VERSION "\n", stdout);
            return 0;
        }
        if (a == "--gfm") {
            options.gfm = true;
        } else if (a == "--article") {
            options.article = true;
        } else if (a == "--base" && i + 1 < arguments.size()) {
            options.base = arguments[++i];
        } else if (a == "--base") {
            return usage_error("option --base needs a URL");
        } else if (a.size() > 1 && a.front() == '-') {
            return usage_error("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() > 1) {
        return usage_error("one FILE at most");
    }
    if (options.base && !options.gfm) {
        // The exact conversion writes addresses as the page has them, by definition.
        return usage_error(
            "--base needs --gfm: the default conversion writes links and images "
            "exactly as the page has them");
    }
    if (options.base && !is_absolute_http_address(*options.base)) {
        return usage_error("--base " + *options.base +
                           " is not an absolute http or https address, such as "
                           "https://example.org/blog/");
    }
    if (!files.empty())
        options.input = files.front();
    return options;
}

}  // namespace quorvel_cli
