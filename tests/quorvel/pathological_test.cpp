// Inputs built to drive a pattern-driven converter to its worst case: nesting 100,000 deep, 10 MB
// on one line with lazy gaps that never find their closing text, hundreds of thousands of
// elements. Each must convert to its exact Markdown, which follows from the rules at any size.
// The test's time limit in ctest only guards against a hang; speed is measured in the benchmark.
#include <gtest/gtest.h>

#include <quorvel/quorvel.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t DEPTH = 100'000;
constexpr std::size_t LINE_BYTES = 10'000'000;
constexpr std::size_t ELEMENTS = 200'000;

// The fence written before and after a code block.
constexpr std::string_view FENCE = "\n```\n";

std::string repeated(std::string_view unit, std::size_t count) {
    std::string text;
    text.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

// How many copies of unit make one line of LINE_BYTES.
std::size_t copies_per_line(std::string_view unit) {
    return LINE_BYTES / unit.size();
}

std::string cat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string text;
    text.reserve(a.size() + b.size() + c.size());
    text += a;
    text += b;
    text += c;
    return text;
}

// ELEMENTS tiny paragraphs, one a line, each with its own letter so that order and count show.
std::string tiny_paragraphs(std::string_view before, std::string_view after) {
    std::string text;
    for (std::size_t i = 0; i < ELEMENTS; ++i) {
        text += before;
        text += static_cast<char>('a' + i % 26);
        text += after;
    }
    return text;
}

struct PathologicalCase {
    std::string_view name;
    std::string (*html)();
    std::string (*markdown)();
};

void PrintTo(const PathologicalCase& c, std::ostream* out) {
    *out << c.name;
}

// In every case a match ends at the first closing text after its start, and the next search
// resumes after it.
const PathologicalCase CASES[] = {
    // Every quotation start tag matches up to the one end tag that follows the innermost letter;
    // the first of them encloses all the others, and the remaining end tags fall outside.
    {"QuotationsNestedDeep",
     [] { return cat(repeated("<blockquote>", DEPTH), "q", repeated("</blockquote>", DEPTH)); },
     [] { return cat("\n> ", repeated("<blockquote>", DEPTH - 1), "q\n"); }},
    {"ListsNestedDeep",
     [] { return cat(repeated("<ul><li>", DEPTH), "x", repeated("</li></ul>", DEPTH)); },
     [] { return cat("- ", repeated("<ul><li>", DEPTH - 1), "x"); }},
    {"CodeBlocksNestedDeep",
     [] { return cat(repeated("<pre><code>", DEPTH), "x", repeated("</code></pre>", DEPTH)); },
     [] { return cat(FENCE, repeated("<pre><code>", DEPTH - 1), cat("x", FENCE)); }},

    // 10 MB on one line.
    {"LinksThatNeverClose",
     [] { return cat("<p>", repeated("<a href=\"", copies_per_line("<a href=\"")), "</p>"); },
     [] { return cat("\n", repeated("<a href=\"", copies_per_line("<a href=\"")), "\n"); }},
    {"SpanStartTagsThatNeverClose",
     [] { return cat("<p>", repeated("<span ", copies_per_line("<span ")), "</p>"); },
     [] { return cat("\n", repeated("<span ", copies_per_line("<span ")), "\n"); }},
    {"ParagraphStartTagsThatNeverClose", [] { return repeated("<p ", copies_per_line("<p ")); },
     [] { return std::string(); }},
    {"ParagraphStartTagClosedAtTheEnd",
     [] { return cat(repeated("<p ", copies_per_line("<p ")), ">x</p>"); },
     [] { return std::string("\nx\n"); }},
    {"HeadingStartTagsClosedAtTheEnd",
     [] { return cat(repeated("<h1>", copies_per_line("<h1>")), "</h1>"); },
     [] { return cat("\n# ", repeated("<h1>", copies_per_line("<h1>") - 1), "\n"); }},
    {"PreStartTagsThatNeverClose", [] { return repeated("<pre>", copies_per_line("<pre>")); },
     [] { return std::string(); }},
    {"CodeBlockAfterManyPreStartTags",
     [] { return cat(repeated("<pre>", copies_per_line("<pre>")), "<code>c</code></pre>"); },
     [] { return cat(FENCE, "c", FENCE); }},
    {"ImageTextRunsToTheOnlyEndTag",
     [] {
         return cat("<p>", repeated("<img src=\"s\">", copies_per_line("<img src=\"s\">")),
                    "</img></p>");
     },
     [] {
         return cat("\n![", repeated("<img src=\"s\">", copies_per_line("<img src=\"s\">") - 1),
                    "](s)\n");
     }},
    {"BoldOnOneLine",
     [] { return cat("<p>", repeated("<b>x</b>", copies_per_line("<b>x</b>")), "</p>"); },
     [] { return cat("\n", repeated("**x**", copies_per_line("<b>x</b>")), "\n"); }},
    {"ChineseOnOneLine",
     [] { return cat("<p>", repeated("中文", copies_per_line("中文")), "</p>"); },
     [] { return cat("\n", repeated("中文", copies_per_line("中文")), "\n"); }},
    {"LessThanSignsOnly", [] { return repeated("<", LINE_BYTES); }, [] { return std::string(); }},

    // Very many elements.
    {"TinyParagraphs", [] { return tiny_paragraphs("<p>", "</p>\n"); },
     [] { return tiny_paragraphs("\n", "\n"); }},
    {"QuotationsEachEnclosingAHeading",
     [] { return repeated("<blockquote><h3>x</h3></blockquote>", ELEMENTS); },
     [] { return repeated("\n> <h3>x</h3>\n", ELEMENTS); }},
    {"CellsOfOneRowOnTheirOwnLines",
     [] { return cat("<tr>", repeated("<td>x</td>\n", ELEMENTS), "</tr>"); },
     [] { return cat(repeated("|x", ELEMENTS), "\n"); }},
};

// Equal texts, or where they part: the texts are megabytes long, too long to print whole.
testing::AssertionResult same_text(std::string_view expected, std::string_view actual) {
    const std::size_t common = std::min(expected.size(), actual.size());
    const auto apart = std::mismatch(expected.begin(), expected.begin() + common, actual.begin());
    const auto at = static_cast<std::size_t>(apart.first - expected.begin());
    if (at == common && expected.size() == actual.size()) {
        return testing::AssertionSuccess();
    }
    constexpr std::size_t SHOWN = 40;
    return testing::AssertionFailure()
           << "expected " << expected.size() << " bytes, got " << actual.size() << "; from byte "
           << at << " expected \"" << expected.substr(at, SHOWN) << "\", got \""
           << actual.substr(at, SHOWN) << "\"";
}

class Pathological : public testing::TestWithParam<PathologicalCase> {};

TEST_P(Pathological, ConvertsToTheExactMarkdown) {
    EXPECT_TRUE(same_text(GetParam().markdown(), quorvel::convert(GetParam().html())));
}

INSTANTIATE_TEST_SUITE_P(Inputs, Pathological, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
