#include "page/body_cleanup.hpp"

#include <gtest/gtest.h>

#include "select_first.hpp"

namespace clip2md {
namespace {

struct CleanupCase {
    std::string_view markup;
    std::string_view expected;
};

class BodyCleanup : public testing::TestWithParam<CleanupCase> {};

TEST_P(BodyCleanup, UnwrapsLinksAndTurnsLineBreaksIntoLineFeeds) {
    EXPECT_EQ(clean_body(GetParam().markup), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, BodyCleanup,
    testing::Values(
        // The link text stays where the link was.
        CleanupCase{"<p>see <a href=\"x\">here</a>.</p>", "<p>see here.</p>"},
        CleanupCase{"<a href=\"xa\">text</a>", "text"},
        CleanupCase{"<p><a href=\"1\">a</a><a href=\"2\">b</a></p>", "<p>ab</p>"},
        CleanupCase{"<A HREF=\"u\">t</A >", "t"}, CleanupCase{"<a>bare</a><a/>", "bare"},
        CleanupCase{"<h2><a name=\"t0\"></a>一、简介</h2>", "<h2>一、简介</h2>"},
        // A link over several lines goes too.
        CleanupCase{"<a\nhref=\"u\"\n>one\ntwo</a\n>", "one\ntwo"},
        // A ">" inside a quoted attribute value does not end the tag.
        CleanupCase{"<a title=\"a>b\" href='c>d'>t</a>", "t"},
        // Tags whose names only begin with "a" stay, with their content.
        CleanupCase{"<article class=\"baidu_pl\"><p>x</p></article>",
                    "<article class=\"baidu_pl\"><p>x</p></article>"},
        CleanupCase{"<p><abbr title=\"x\">y</abbr> <a href=\"u\">t</a></p>",
                    "<p><abbr title=\"x\">y</abbr> t</p>"},
        CleanupCase{"<aside><area href=\"x\"><address>a</address></aside>",
                    "<aside><area href=\"x\"><address>a</address></aside>"},
        // Comments, script and style text are not markup.
        CleanupCase{"<!-- <a href=x>c</a><br> --><p>x</p>", "<!-- <a href=x>c</a><br> --><p>x</p>"},
        CleanupCase{"<script>if (a<b) s='<a href=1>x</a><br>';</script><a>y</a>",
                    "<script>if (a<b) s='<a href=1>x</a><br>';</script>y"},
        CleanupCase{"<STYLE>a>b{}</style><a>y</a>", "<STYLE>a>b{}</style>y"},
        // A "<" that starts no tag, and a tag left open at the end, are text.
        CleanupCase{"1 < 2 &lt; 3 <", "1 < 2 &lt; 3 <"}, CleanupCase{"x <a href=", "x <a href="}));

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, BodyCleanup,
    testing::Values(CleanupCase{"<p>a<br>b</p>", "<p>a\nb</p>"},
                    CleanupCase{"line one<br>line two", "line one\nline two"},
                    CleanupCase{"<code>int a;<br>int b;<br class=\"x\"></code>",
                                "<code>int a;\nint b;\n</code>"},
                    CleanupCase{"<BR><br/><br />", "\n\n\n"}, CleanupCase{"<bR>x</br>", "\nx</br>"},
                    CleanupCase{"<brx>", "<brx>"}));

TEST(BodyCleanup, WorksOnTheBodyAsTheParserSerialisesIt) {
    const std::optional<std::string> body = select_first(
        "<div id=b><P>see <A HREF=x>here</A>.<BR>next<br/>last</P>"
        "<abbr>ab</abbr><ARTICLE>art</ARTICLE></div>",
        "#b");
    ASSERT_TRUE(body);
    EXPECT_EQ(
        clean_body(*body),
        "<div id=\"b\"><p>see here.\nnext\nlast</p><abbr>ab</abbr><article>art</article></div>");
}

}  // namespace
}  // namespace clip2md
