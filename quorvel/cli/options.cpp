/*
 * Turns the argument list into an Options value or an exit status, in one pass from left to right
 * followed by checks on the whole. The pass acts on each argument as it meets it, so the first
 * request for help or the version, or the first unknown option, ends it. Rules that join several
 * arguments wait until the pass is over, which leaves the user free to order them. Mistakes go
 * through usage_error, which picks the language, writes to standard error and gives status 2.
 */
#include "options.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "quorvel/core/message_language.hpp"
#include "system_io.hpp"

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

// The usage error's pointer to the help where the user reads Chinese; the help itself is English.
constexpr std::string_view USAGE_ZH =
    "用法：quorvel [--article] [--gfm] [--base 网址] [文件]\n"
    "运行“quorvel --help”查看更多信息。\n";

bool user_reads_chinese() {
    const auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // An unset variable must become nullopt, since a string cannot be built from a null
        // pointer. An empty one is passed on and skipped by is_chinese: LC_ALL="" with
        // LANG=zh_CN.UTF-8 gives Chinese.
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    };
    return message_language::is_chinese(variable, system_language_is_chinese());
}

// Says what is wrong in the user's language, then how the filter is used.
int usage_error(const std::string& english, const std::string& chinese) {
    if (user_reads_chinese()) {
        std::fprintf(stderr, "quorvel：%s\n", chinese.c_str());
        // fputs needs a terminating null, which the view has because it spans a whole string
        // literal.
        std::fputs(USAGE_ZH.data(), stderr);
    } else {
        std::fprintf(stderr, "quorvel: %s\n", english.c_str());
        std::fputs(USAGE.data(), stderr);
    }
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
            // Takes the next argument whatever it looks like and steps past it, so "--base --gfm"
            // reads "--gfm" as the URL. A repeated --base replaces the earlier one.
            options.base = arguments[++i];
        } else if (a == "--base") {
            return usage_error("option --base needs a URL", "选项 --base 需要网址");
        } else if (a.size() > 1 && a.front() == '-') {
            return usage_error("unknown option " + a, "未知选项 " + a);
        } else {
            // A lone "-" lands here too, and counts as a FILE.
            files.push_back(a);
        }
    }
    if (files.size() > 1) {
        return usage_error("one FILE at most", "最多只能给一个文件");
    }
    if (options.base && !options.gfm) {
        // The exact conversion writes addresses as the page has them, by definition.
        return usage_error(
            "--base needs --gfm: the default conversion writes links and images "
            "exactly as the page has them",
            "--base 需要 --gfm：默认的转换按网页原样写出链接和图片");
    }
    // An empty URL is still a given one, so it is refused here.
    if (options.base && !is_absolute_http_address(*options.base)) {
        return usage_error("--base " + *options.base +
                               " is not an absolute http or https address, such as "
                               "https://example.org/blog/",
                           "--base " + *options.base +
                               " 不是 http 或 https 的绝对网址（如 https://example.org/blog/）");
    }
    // Without a FILE, input keeps its default "-".
    if (!files.empty())
        options.input = files.front();
    return options;
}

}  // namespace quorvel_cli
