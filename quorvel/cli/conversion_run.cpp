#include "conversion_run.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "article_conversion.hpp"
#include "quorvel/core/working_memory.hpp"
#include "quorvel/quorvel.hpp"
#include "system_io.hpp"

namespace quorvel_cli {

namespace {

// About what a conversion touches, the input included: the Markdown, the matches and the
// converter's working copies.
constexpr std::size_t CONVERSION_MEMORY_PER_INPUT_BYTE = 4;

// Reads straight into the string's own buffer. A regular file (named, or on standard input) is
// read with one allocation of its size; a pipe grows the buffer by doubling. prepare_memory: the
// working memory for the conversion is set up first.
bool read_all(std::FILE* in, std::string& out, bool prepare_memory) {
    const std::size_t size_hint = regular_file_size(in);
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

int convert_input(const Options& options, Conversion convert) {
    const std::string& argument = options.input;
    // The working memory is set up in huge pages for the table-driven converter only, which uses
    // several times the input. The faithful writer needs little beside its input and output,
    // and huge pages would make resident more than it ever touches.
    const bool prepare_memory = !options.gfm && !options.article;
    std::string read_html;
    std::string_view html;
    std::FILE* const in = argument == "-" ? stdin : open_for_reading(argument);
    if (in == nullptr)
        return fail(argument + ": " + std::strerror(errno));
    if (const std::optional<std::string_view> mapped = map_rest_of_file(in)) {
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
        markdown = convert(html, options);
    } catch (const quorvel::InvalidUtf8& error) {
        return fail((argument == "-" ? "standard input" : argument) + ": " + error.what());
    } catch (const NoArticle& error) {
        return fail((argument == "-" ? "standard input" : argument) + ": " + error.what());
    }
    if (std::fwrite(markdown.data(), 1, markdown.size(), stdout) != markdown.size() ||
        std::fflush(stdout) != 0) {
        return fail("cannot write standard output");
    }
    return 0;
}

}  // namespace quorvel_cli
