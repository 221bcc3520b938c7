// Hostile inputs for the faithful Markdown mode: nesting far deeper than any page, one line of
// many megabytes, a table of many cells. Each must convert whole; the time limit of the test is
// only a guard against a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gfm_read_back.hpp"
#include "quorvel/gfm.hpp"

namespace {

constexpr int DEPTH = 100'000;

std::string repeated(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

std::size_t longest_line(const std::string& text) {
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

// Containers nested past what Markdown can usefully indent are written at a bounded depth, so
// the output stays proportional to the input.
TEST(GfmPathological, DeepListsAndQuotesKeepTheirText) {
    struct Nesting {
        const char* open;
        const char* close;
    };
    for (const Nesting n :
         {Nesting{"<ul><li>", "</li></ul>"}, Nesting{"<blockquote>", "</blockquote>"}}) {
        SCOPED_TRACE(n.open);
        const std::string html = repeated(n.open, DEPTH) + "deep" + repeated(n.close, DEPTH);
        const std::string markdown = quorvel::to_gfm(html);
        EXPECT_NE(markdown.find("deep"), std::string::npos);
        EXPECT_LT(markdown.size(), html.size());
        EXPECT_LT(longest_line(markdown), 200u);
    }
}

TEST(GfmPathological, DeepSpansAndEmphasis) {
    const std::string spans = repeated("<span>", DEPTH) + "x" + repeated("</span>", DEPTH);
    EXPECT_EQ(quorvel::to_gfm(spans), "x\n");
    const std::string strong = repeated("<b><i>", DEPTH) + "x" + repeated("</i></b>", DEPTH);
    EXPECT_EQ(read_back(quorvel::to_gfm(strong)), "p(**(*(x)))");
}

// Codes side by side are written as one code, which grows with each: joining one must not
// write the whole code again, even where the backticks of each meet those of the next and all
// of them make one run far longer than any fence a reader takes.
TEST(GfmPathological, HundredThousandAdjacentCodes) {
    struct Adjacent {
        const char* code;
        const char* text_of_each;  // as the reader's tree writes it
    };
    for (const Adjacent a : {Adjacent{"<code>a</code>", "a"}, Adjacent{"<code>`</code>", "\\`"},
                             Adjacent{"<code>`x`</code>", "\\`x\\`"},
                             Adjacent{"<span><code>x`</code></span>", "x\\`"}}) {
        SCOPED_TRACE(a.code);
        const std::string markdown = quorvel::to_gfm("<p>" + repeated(a.code, DEPTH) + "</p>");
        EXPECT_EQ(read_back(markdown), "p(`" + repeated(a.text_of_each, DEPTH) + "`)");
    }
}

// Emphasis side by side of one kind is written as one, which grows with each: joining one must
// cost only its own closer, not a pass over the emphasis so far.
TEST(GfmPathological, HundredThousandAdjacentEmphasis) {
    struct Adjacent {
        const char* emphasis;
        std::string tree;
    };
    for (const Adjacent& a :
         {Adjacent{"<em>x</em>", "p(*(" + repeated("x", DEPTH) + "))"},
          Adjacent{"<b><i>x</i></b>", "p(**(*(" + repeated("x", DEPTH) + ")))"},
          Adjacent{"<span><del>x.</del></span>", "p(~(" + repeated("x.", DEPTH) + "))"}}) {
        SCOPED_TRACE(a.emphasis);
        const std::string markdown = quorvel::to_gfm("<p>" + repeated(a.emphasis, DEPTH) + "</p>");
        EXPECT_EQ(read_back(markdown), a.tree);
    }
}

TEST(GfmPathological, TenMegabytesOnOneLine) {
    const std::string words = repeated("word ", 2'000'000);
    const std::string markdown = quorvel::to_gfm("<p>" + words + "</p>");
    EXPECT_EQ(markdown, words.substr(0, words.size() - 1) + "\n");
}

// Each ':' of "://" and each ')' after an address is looked at once, not again for every one
// after it.
TEST(GfmPathological, LongWordsOfWouldBeAddresses) {
    const std::string schemes = repeated("http://-", 200'000);
    EXPECT_EQ(quorvel::to_gfm("<p>" + schemes + "</p>"), schemes + "\n");
    const std::string parentheses = repeated(")", 1'000'000);
    EXPECT_EQ(quorvel::to_gfm("<p>http://a" + parentheses + "</p>"),
              "<http://a>" + parentheses + "\n");
}

TEST(GfmPathological, TwoHundredThousandTableCells) {
    constexpr int ROWS = 1000;
    constexpr int COLUMNS = 200;
    const std::string row = "<tr>" + repeated("<td>c</td>", COLUMNS) + "</tr>";
    const std::string markdown = quorvel::to_gfm("<table>" + repeated(row, ROWS) + "</table>");
    EXPECT_EQ(std::count(markdown.begin(), markdown.end(), '\n'), ROWS + 1);
    const std::string markdown_row = "|" + repeated(" c |", COLUMNS) + "\n";
    EXPECT_TRUE(markdown.starts_with(markdown_row));
    EXPECT_TRUE(markdown.ends_with(markdown_row));
}

}  // namespace
