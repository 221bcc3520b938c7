#include "page/found_article_page.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <quorvel/gfm.hpp>
#include <quorvel/quorvel.hpp>
#include <string>
#include <string_view>

#include "article_error.hpp"

namespace clip2md {
namespace {

// A blog post with its metadata, a link, a line break, and navigation and a footer around it.
constexpr std::string_view PAGE = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>标题 · 测试 - 小站</title>
<meta property="og:title" content="标题 · 测试"><meta name="author" content="小明">
<meta property="article:published_time" content="2024-03-05T10:00:00+08:00"></head>
<body><nav class="menu"><a href="/">首页</a> <a href="/about/">关于本站</a></nav>
<article><h1>标题 · 测试</h1>
<p>第一段正文讲的是命令行工具，详情见<a href="../x.html">这篇说明</a>，里面有完整的例子和解释。</p>
<p>第二段正文再说一些话：中文的句子用中文标点，逗号、句号都算在内。<br>换行之后的另一句话。</p>
<p>第三段正文收尾，总结前面说过的内容，并且给出进一步阅读的建议和方向。</p>
</article><footer class="site-footer">版权所有 © 小站</footer></body></html>
)";

constexpr std::string_view BASE = "https://blog.example.org/posts/1.html";

TEST(FoundArticlePage, GivesTheExactConverterTheCleanedBodyAndThePagesMetadata) {
    const Article article = extract_found_article(std::string(PAGE), "text/html", BASE);
    EXPECT_EQ(article.heading, "标题 · 测试");
    EXPECT_EQ(article.title, "标题测试");
    ASSERT_EQ(article.texts.size(), 2u);
    EXPECT_EQ(article.texts[0], "小明");
    EXPECT_EQ(article.texts[1], "2024-03-05T10:00:00+08:00");
    // The link's tags go and its text stays; the line break keeps the lines apart.
    EXPECT_NE(article.markdown.find("详情见这篇说明，"), std::string::npos) << article.markdown;
    EXPECT_NE(article.markdown.find("都算在内。\n换行之后"), std::string::npos) << article.markdown;
    for (const std::string_view noise : {"首页", "关于本站", "版权所有", "<a", "]("}) {
        EXPECT_EQ(article.markdown.find(noise), std::string::npos) << noise;
    }
}

TEST(FoundArticlePage, GivesTheFaithfulWriterTheBodyWithItsLinksResolved) {
    const Article article = extract_found_article(
        std::string(PAGE), "text/html", BASE,
        quorvel::GfmOptions{.base_url = std::string(BASE), .image_address = {}});
    // After the title line, the first paragraph stays one of its own.
    EXPECT_TRUE(article.markdown.starts_with("\n\n")) << article.markdown;
    EXPECT_NE(article.markdown.find("[这篇说明](https://blog.example.org/x.html)"),
              std::string::npos)
        << article.markdown;
    EXPECT_EQ(article.markdown.find("首页"), std::string::npos) << article.markdown;
}

TEST(FoundArticlePage, LetsTheBodyBeVisitedAndItsImagesPointedBeforeItIsWritten) {
    const std::string page = std::string(PAGE).replace(std::string(PAGE).find("</article>"), 0,
                                                       "<p><img src=\"/i.png\" alt=\"图\"></p>");
    // The visit sees the body's events, in either mode: its four paragraphs.
    for (const std::optional<quorvel::GfmOptions>& gfm :
         {std::optional<quorvel::GfmOptions>(), std::optional(quorvel::GfmOptions{})}) {
        std::size_t paragraphs = 0;
        std::string visited_title;
        const Article article = extract_found_article(
            page, "", BASE, gfm,
            [&](std::string_view title, const auto& body) {
                visited_title = title;
                body.for_each_start("p", [&](auto) { ++paragraphs; });
            },
            ImagePointing{std::string(BASE), [](std::string_view address) {
                              return "copy-of-" + std::string(address);
                          }});
        EXPECT_EQ(visited_title, "标题测试");
        EXPECT_EQ(paragraphs, 4u);
        // The default mode's body names the copy; the faithful one takes its image addresses
        // from its options instead.
        EXPECT_EQ(
            article.markdown.find("copy-of-https://blog.example.org/i.png") != std::string::npos,
            !gfm)
            << article.markdown;
    }
}

TEST(FoundArticlePage, FailsForAnAnswerThatIsNoPageOrHoldsNoArticle) {
    // (content type, page, the failure)
    const struct {
        std::string_view content_type;
        std::string_view page;
        ArticleFailure failure;
    } cases[] = {
        {"image/png", PAGE, ArticleFailure::not_html},
        {"text/html", "<html><head><title>空</title></head><body></body></html>",
         ArticleFailure::no_body},
    };
    for (const auto& c : cases) {
        try {
            extract_found_article(std::string(c.page), c.content_type, BASE);
            ADD_FAILURE() << c.page;
        } catch (const ArticleError& error) {
            EXPECT_EQ(error.failure(), c.failure) << c.page;
        }
    }
}

}  // namespace
}  // namespace clip2md
