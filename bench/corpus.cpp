#include "corpus.hpp"

#include <array>

namespace quorvel_bench {

namespace {

constexpr std::size_t MEGABYTE = 1'000'000;

std::string article_1mb() {
    return make_article(MEGABYTE);
}
std::string article_10mb() {
    return make_article(10 * MEGABYTE);
}

// Start tags whose element never ends: each one starts a lazy search that runs to the end of the
// text without finding its closing tag.
std::string pre_repeated() {
    return make_repeated("<pre>", MEGABYTE);
}
std::string p_with_space_repeated() {
    return make_repeated("<p >", MEGABYTE);
}
std::string h1_repeated() {
    return make_repeated("<h1>", MEGABYTE);
}

// The same at ten times the size: an HTML parser nests these elements ever deeper, so whatever
// a converter keeps per open element shows in its peak memory.
std::string pre_repeated_10mb() {
    return make_repeated("<pre>", 10 * MEGABYTE);
}
std::string p_with_space_repeated_10mb() {
    return make_repeated("<p >", 10 * MEGABYTE);
}
std::string h1_repeated_10mb() {
    return make_repeated("<h1>", 10 * MEGABYTE);
}

// Very many small elements: stresses keeping the found elements free of enclosed ones.
std::string tiny_paragraphs() {
    return make_tiny_paragraphs(200'000);
}

// Each quotation start tag matches up to the first end tag, so every match encloses the next.
std::string nested_blockquotes() {
    return make_nested_blockquotes(20'000, MEGABYTE);
}

std::string unclosed_links() {
    return make_unclosed_links(MEGABYTE);
}

constexpr std::array CORPUS{
    CorpusInput{"article_1mb", InputKind::article, article_1mb},
    CorpusInput{"article_10mb", InputKind::article, article_10mb},
    CorpusInput{"hostile_pre", InputKind::hostile, pre_repeated},
    CorpusInput{"hostile_p_space", InputKind::hostile, p_with_space_repeated},
    CorpusInput{"hostile_h1", InputKind::hostile, h1_repeated},
    CorpusInput{"hostile_tiny_paragraphs", InputKind::hostile, tiny_paragraphs},
    CorpusInput{"hostile_nested_blockquotes", InputKind::hostile, nested_blockquotes},
    CorpusInput{"hostile_unclosed_links", InputKind::hostile, unclosed_links},
    CorpusInput{"hostile_pre_10mb", InputKind::hostile, pre_repeated_10mb},
    CorpusInput{"hostile_p_space_10mb", InputKind::hostile, p_with_space_repeated_10mb},
    CorpusInput{"hostile_h1_10mb", InputKind::hostile, h1_repeated_10mb},
};

}  // namespace

std::string make_repeated(std::string_view unit, std::size_t min_bytes) {
    std::string text;
    text.reserve(min_bytes + unit.size());
    while (text.size() < min_bytes) {
        text += unit;
    }
    return text;
}

std::string make_tiny_paragraphs(std::size_t count) {
    return make_repeated("<p>x</p>\n", count * std::string_view("<p>x</p>\n").size());
}

std::string make_nested_blockquotes(std::size_t depth, std::size_t min_bytes) {
    const std::string nest =
        make_repeated("<blockquote>", depth * std::string_view("<blockquote>").size()) + "q" +
        make_repeated("</blockquote>", depth * std::string_view("</blockquote>").size());
    return make_repeated(nest, min_bytes);
}

std::string make_unclosed_links(std::size_t min_bytes) {
    return "<p>" + make_repeated("<a href=\"", min_bytes) + "</p>";
}

std::span<const CorpusInput> corpus() {
    return CORPUS;
}

}  // namespace quorvel_bench
