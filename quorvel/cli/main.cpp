// quorvel [--gfm [--base URL]] [FILE]: HTML from FILE or standard input, Markdown on standard
// output.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/gfm.hpp"
#include "quorvel/quorvel.hpp"
#include "system_io.hpp"
#include "working_memory.hpp"

namespace {

constexpr std::string_view USAGE =
    "Usage: quorvel [--gfm [--base URL]] [FILE]\n"
    "Converts an HTML fragment to Markdown. Reads FILE, or standard input when no FILE\n"
    "(or \"-\") is given, and writes the Markdown to standard output exactly as converted.\n"
    "The input must be UTF-8. Name a file that begins with \"-\" as ./-name.\n"
    "  --gfm       write CommonMark with GitHub tables, keeping the page's structure\n"
    "  --base URL  with --gfm: resolve relative links and images against URL\n";

// About what a conversion touches, the input included: the Markdown, the matches and the
// converter's working copies.
constexpr std::size_t CONVERSION_MEMORY_PER_INPUT_BYTE = 4;

// Reads straight into the string's own buffer. A regular file (named, or on standard input) is
// read with one allocation of its size; a pipe grows the buffer by doubling. prepare_memory: the
// working memory for the conversion is set up first.
bool read_all(std::FILE* in, std::string& out, bool prepare_memory) {
    const std::size_t size_hint = quorvel_cli::regular_file_size(in);
    if (prepare_memory)
        working_memory::prepare(CONVERSION_MEMORY_PER_INPUT_BYTE * size_hint);
    std::size_t size = 0;
    out.resize(std::max<std::size_t>(size_hint + 1, 1 << 16));
    while (true) {
        if (size == out.size())
            out.resize(out.size() * 2);
        const std::size_t got = std::fread(out.data() + size, 1, out.size() - size, in);
        size += got;
        if (got == 0)
            break;
    }
    out.resize(size);
    return std::ferror(in) == 0;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "quorvel: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    quorvel_cli::use_binary_stdio();
    const std::vector<std::string> arguments = quorvel_cli::utf8_arguments(argc, argv);
    bool gfm = false;
    std::optional<std::string> base;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "-h" || a == "--help") {
            std::fputs(USAGE.data(), stdout);
            return 0;
        }
        if (a == "--gfm") {
            gfm = true;
        } else if (a == "--base" && i + 1 < arguments.size()) {
            base = arguments[++i];
        } else if (a.size() > 1 && a.front() == '-') {
            std::fprintf(stderr, "quorvel: unknown option %s\n", a.c_str());
            std::fputs(USAGE.data(), stderr);
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() > 1 || (base && !gfm)) {
        std::fputs(USAGE.data(), stderr);
        return 2;
    }
    const std::string argument = files.empty() ? "-" : files.front();

    // The working memory is set up in huge pages for the table-driven converter only, which uses
    // several times the input. The faithful writer needs little beside its input and output,
    // and huge pages would make resident more than it ever touches.
    const bool prepare_memory = !gfm;
    std::string read_html;
    std::string_view html;
    std::FILE* const in = argument == "-" ? stdin : quorvel_cli::open_for_reading(argument);
    if (in == nullptr)
        return fail(argument + ": " + std::strerror(errno));
    if (const std::optional<std::string_view> mapped = quorvel_cli::map_rest_of_file(in)) {
        html = *mapped;
        if (prepare_memory)
            working_memory::prepare(CONVERSION_MEMORY_PER_INPUT_BYTE * html.size());
    } else if (read_all(in, read_html, prepare_memory)) {
        html = read_html;
    } else {
        return fail(argument == "-" ? "cannot read standard input" : argument + ": read error");
    }
    if (in != stdin)
        std::fclose(in);

    std::string markdown;
    try {
        markdown = gfm ? quorvel::to_gfm(html, {.base_url = base.value_or(""), .image_address = {}})
                       : quorvel::to_markdown(html);
    } catch (const quorvel::InvalidUtf8& error) {
        return fail((argument == "-" ? "standard input" : argument) + ": " + error.what());
    }
    if (std::fwrite(markdown.data(), 1, markdown.size(), stdout) != markdown.size() ||
        std::fflush(stdout) != 0) {
        return fail("cannot write standard output");
    }
    return 0;
}
