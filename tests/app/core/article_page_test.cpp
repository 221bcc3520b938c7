#include "article_page.hpp"

#include <gtest/gtest.h>

#include "article_error.hpp"
#include "article_file.hpp"
#include "saved_file_conventions.hpp"
#include "sites.hpp"
#include "temp_folder.hpp"

namespace clip2md {
namespace {

const Site& site_of(std::string_view marker) {
    const Site* site = find_site(marker);
    if (site == nullptr) {
        throw std::logic_error("no site for " + std::string(marker));
    }
    return *site;
}

class PageStep : public TempFolderTest {};

// A saved CSDN page, with scripts, a recommendation box and links around the article: the
// title's punctuation and spaces go, the link texts and the <article> element itself stay, and
// <br> keeps the lines of code and paragraphs apart.
TEST_F(PageStep, TurnsACsdnPageIntoTheArticleFile) {
    const Site& csdn = site_of("csdn.net/");
    const std::string page = read_file(CLIP2MD_CORE_FIXTURES "/csdn_article.html");
    ASSERT_FALSE(page.empty());

    const Article article =
        extract_article(page, "text/html; charset=utf-8", csdn.ccs_head, csdn.css_text);
    const auto path = save_article(folder_, article.title, article.title, article.markdown);

    EXPECT_EQ(path.filename(), utf8_path("C智能指针uniqueptr详解.md"));
    EXPECT_EQ(read_file(path),
              expected::in_saved_form(
                  "#C智能指针uniqueptr详解"
                  "\n## 一、简介\n"
                  "\n详见 cppreference，**独占**所有权。\n"
                  "\n```\nint main() {\n    auto p = std::make_unique&lt;int&gt;(1);\n}\n```\n"
                  "\n第一行\n第二行\n"
                  "\n- 不可复制\n- 可以移动\n"));
}

TEST_F(PageStep, DecodesAGbkPage) {
    const Site& cnblogs = site_of("cnblogs.com/");
    // «博客园 标题» and «正文» in GBK, declared only inside the page.
    const std::string page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
        "</head><body><a id=\"cb_post_title_url\"><span>\xB2\xA9\xBF\xCD\xD4\xB0 "
        "\xB1\xEA\xCC\xE2</span></a><div class=\"postBody\"><p>\xD5\xFD\xCE\xC4</p></div>"
        "</body></html>";
    const Article article = extract_article(page, "text/html", cnblogs.ccs_head, cnblogs.css_text);
    EXPECT_EQ(article.title, "博客园标题");
    EXPECT_EQ(article.markdown, "\n正文\n");
}

TEST_F(PageStep, SurvivesBytesThatAreNotUtf8) {
    const std::string page =
        "<h1 class=\"title\">T\xFF</h1><div class=\"post-content\"><p>a\xC0\xAF b</p></div>";
    const Article article = extract_article(page, "", ".title", ".post-content");
    EXPECT_EQ(article.title, "T");
    EXPECT_EQ(article.markdown, "\na\uFFFD\uFFFD b\n");
}

struct MissingCase {
    std::string_view page;
    ArticleFailure failure;
};

class MissingPart : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingPart, IsReportedAsSuch) {
    const MissingCase& c = GetParam();
    try {
        extract_article(std::string(c.page), "text/html", ".title", ".post-content");
        ADD_FAILURE() << "found an article in " << c.page;
    } catch (const ArticleError& error) {
        EXPECT_EQ(error.failure(), c.failure);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingPart,
    testing::Values(MissingCase{"", ArticleFailure::no_title},
                    MissingCase{"<html><body><p>404 Not Found</p></body></html>",
                                ArticleFailure::no_title},
                    // A title element without text of its own has no title either.
                    MissingCase{"<h1 class=title><span>x</span></h1><div class=post-content>",
                                ArticleFailure::no_title},
                    MissingCase{"<h1 class=title>x</h1><div class=post-contents>y</div>",
                                ArticleFailure::no_body}));

}  // namespace
}  // namespace clip2md
