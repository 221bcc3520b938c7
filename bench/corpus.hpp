// Deterministic HTML inputs for measuring the converter: realistic articles, and hostile inputs
// built to drive a pattern-driven converter towards its worst case (lazy gaps that never find
// their closing text, and very many or very deeply nested elements).
//
// The same arguments always give the same bytes, on every platform, so timings of different
// builds and of different converters are comparable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvel_bench {

inline constexpr std::uint32_t DEFAULT_SEED = 20240501;

// A web article of at least min_bytes bytes, overshooting by less than one section: a title, and
// sections in divs with headings h2-h6 (some with attributes), paragraphs with inline markup,
// lists, code blocks, tables, quotations and rules. Its text mixes English and Chinese.
std::string make_article(std::size_t min_bytes, std::uint32_t seed = DEFAULT_SEED);

// unit repeated until the text holds at least min_bytes bytes.
std::string make_repeated(std::string_view unit, std::size_t min_bytes);

// count paragraphs of one letter each, one per line.
std::string make_tiny_paragraphs(std::size_t count);

// depth quotation start tags, a letter, depth end tags; repeated until the text holds at least
// min_bytes bytes.
std::string make_nested_blockquotes(std::size_t depth, std::size_t min_bytes);

// One paragraph on a single line, filled with link start fragments whose href value never closes
// and which are never followed by an end tag.
std::string make_unclosed_links(std::size_t min_bytes);

enum class InputKind { article, hostile };

struct CorpusInput {
    std::string_view name;  // also the file name without ".html"
    InputKind kind;
    std::string (*make)();
};

// Every input that the benchmarks and the comparison script measure, in a fixed order.
std::span<const CorpusInput> corpus();

}  // namespace quorvel_bench
