// Hostile pages for the article finder: nesting far deeper than any page, tens of thousands of
// siblings, megabytes on one line. Each must be read whole with its text found; the time limit
// of the test is only a guard against a hang (the finder's speed is measured in bench/).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "quorvel/article.hpp"
#include "quorvel/gfm.hpp"

namespace {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

std::string markdown_of(const quorvel::FoundArticle& article) {
    quorvel::GfmWriter writer;
    article.replay_body(writer);
    return writer.finish();
}

constexpr std::string_view SENTENCE =
    "The committee met again on Tuesday, and the budget was discussed at length. ";

TEST(ArticlePathological, DeepNestingOfEveryKind) {
    constexpr std::size_t DEPTH = 100'000;
    for (const std::string_view open : {"<div>", "<section><div>", "<span>", "<blockquote>",
                                        "<div class='comment'>", "<a href='x'>"}) {
        SCOPED_TRACE(open);
        const std::string close =
            "</" + std::string(open.substr(1, open.find_first_of(" >") - 1)) + ">";
        const std::string html =
            repeated(open, DEPTH) + "<p>" + repeated(SENTENCE, 5) + "</p>" + repeated(close, DEPTH);
        const std::optional<quorvel::FoundArticle> found = quorvel::find_article(html, "");
        if (open.find("comment") != std::string_view::npos) {
            // Text only in a comment section is no article, at any depth.
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_NE(markdown_of(*found).find("The committee met again"), std::string::npos);
    }
}

TEST(ArticlePathological, FiftyThousandSiblings) {
    constexpr std::size_t SIBLINGS = 50'000;
    const std::string paragraphs = repeated("<p>" + std::string(SENTENCE) + "</p>", SIBLINGS);
    const std::string links = repeated("<li><a href='/x'>link</a></li>", SIBLINGS);
    const std::string html =
        "<body><ul class='nav'>" + links + "</ul><div>" + paragraphs + "</div></body>";
    const std::optional<quorvel::FoundArticle> found = quorvel::find_article(html, "");
    ASSERT_TRUE(found);
    const std::string markdown = markdown_of(*found);
    EXPECT_EQ(markdown.find("link"), std::string::npos);
    EXPECT_GE(markdown.size(), SIBLINGS * SENTENCE.size());
}

TEST(ArticlePathological, TenMegabytesOnOneLine) {
    const std::size_t size = 10u << 20;
    for (const std::string_view piece :
         {SENTENCE, std::string_view("中文的句子，没有空格也没有换行。"),
          std::string_view("<b>x</b><i>y</i>"), std::string_view("<")}) {
        SCOPED_TRACE(piece.substr(0, 12));
        const std::string html =
            "<article><p>" + repeated(piece, size / piece.size()) + "</p></article>";
        const std::optional<quorvel::FoundArticle> found = quorvel::find_article(html, "");
        ASSERT_TRUE(found);
        EXPECT_GT(markdown_of(*found).size(), size / 4);
    }
}

// Attribute values and metadata of megabytes are read no further than they matter.
TEST(ArticlePathological, HugeAttributesAndMetadata) {
    const std::string huge(4u << 20, 'a');
    const std::string html = "<html><head><title>" + huge +
                             "</title><script type='application/ld+json'>" +
                             repeated("{\"author\":[", 200'000) + "\"" + huge + "\"" +
                             "</script></head><body><div class='" + huge + "' style='" + huge +
                             "'><p>" + repeated(SENTENCE, 5) + "</p></div></body></html>";
    const std::optional<quorvel::FoundArticle> found = quorvel::find_article(html, "");
    ASSERT_TRUE(found);
    EXPECT_NE(markdown_of(*found).find("The committee met again"), std::string::npos);
    EXPECT_LE(found->metadata.title.size(), huge.size());
}

}  // namespace
