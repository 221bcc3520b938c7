/*
 * Parses short HTML strings with HtmlPage and compares what select_first gives for a CSS selector
 * with the exact string expected. A plain selector gives the matching element with its own tags
 * and contents, while one ending in ::text gives its text alone. Each test builds its own pages,
 * so no state carries over.
 */
#include "html_page.hpp"

#include <gtest/gtest.h>

namespace clip2md {
namespace {

TEST(HtmlPage, SerialisesWithLowerCaseTagsQuotedAttributesAndVoidElementsWithoutSlash) {
    // The alt value holds a double quote, so its serialised form is delimited with single quotes.
    const HtmlPage page("<DIV CLASS=x><P>a<BR>b<br/>c</P><IMG SRC=y ALT='q\"'><HR/></DIV>");
    EXPECT_EQ(page.select_first("div"),
              "<div class=\"x\"><p>a<br>b<br>c</p><img src=\"y\" alt='q\"'><hr></div>");
}

TEST(HtmlPage, KeepsTheMarkupsLineStructure) {
    const HtmlPage page("<div>\n<p>one</p>\n\n  <pre><code>a\n  b</code></pre>\n</div>");
    EXPECT_EQ(page.select_first("div"),
              "<div>\n<p>one</p>\n\n  <pre><code>a\n  b</code></pre>\n</div>");
}

TEST(HtmlPage, EscapesMarkupCharactersInTextAndKeepsOtherCharacters) {
    const HtmlPage page("<p>&lt;b&gt; &amp; 中文 &eacute;</p>");
    EXPECT_EQ(page.select_first("p"), "<p>&lt;b&gt; &amp; 中文 é</p>");
}

TEST(HtmlPage, ToleratesMalformedMarkup) {
    // The second p closes the first, the stray end tag of span is dropped, and the second div is
    // closed by the end of input.
    const HtmlPage page("<div class=t><p>one<p>two</span></div><div class=u>x");
    EXPECT_EQ(page.select_first(".t"), "<div class=\"t\"><p>one</p><p>two</p></div>");
    EXPECT_EQ(page.select_first(".u"), "<div class=\"u\">x</div>");
}

TEST(HtmlPage, ReadsTheTextAsUtf8WhateverCharsetThePageDeclares) {
    const HtmlPage page(
        "<html><head><meta http-equiv=Content-Type content='text/html; charset=gbk'>"
        "<meta charset=iso-8859-1></head><body><h1>标题</h1></body></html>");
    EXPECT_EQ(page.select_first("h1::text"), "标题");
}

TEST(HtmlPage, APageWithoutContentSelectsNothing) {
    EXPECT_EQ(HtmlPage("").select_first("p"), std::nullopt);
    EXPECT_EQ(HtmlPage("   ").select_first("p::text"), std::nullopt);
}

TEST(HtmlPage, PrintsNothingAboutBrokenMarkup) {
    // Capturing starts before the page is built, so that output from its construction is caught
    // too.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const HtmlPage page("<<html><bdy><p <=x>&bogus;</tr></p></zz:y><svg:path/>\x01</html");
    (void)page.select_first("p");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace clip2md
