/*
 * Checks the small CSS selector language used to pick a title and a body out of a page. Each row
 * of the site table is tried on a page shaped like that site's markup, and a further test makes
 * sure that no row lacks such a page. General cases are then answered in two ways, by select_first
 * and on a whole parsed document, and both must agree with the table. The last tests cover
 * selectors that must be refused or must match nothing.
 */
#include "page/css_selector.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "dom_selection.hpp"
#include "page/sites.hpp"
#include "select_first.hpp"

namespace clip2md {
namespace {

// A page in the shape of each site's markup around its title and body, with look-alikes placed
// before the real elements that a sloppy translation would pick instead.
struct SitePage {
    // The key that find_site looks up; it has to equal the marker of a row in SITES, or the
    // coverage test below fails for that row.
    std::string_view marker;
    std::string_view html;
    // The exact text, with its line breaks and spaces: the weixin title keeps the newline and
    // indent around it.
    std::string_view title;
    // The body element as it is written out again, not as it stands in html: <ARTICLE> in the csdn
    // page comes back as <article>.
    std::string_view body;
};

const SitePage SITE_PAGES[] = {
    {"csdn.net/",
     R"(<html><body><div class="title-article-box"><h2 class="sub title-articles">no</h2></div>
<script>document.write("<article>no</article>")</script>
<h1 class="title-article" id="articleContentId">CSDN 标题</h1>
<ARTICLE class="baidu_pl"><div id="content_views"><p>正文</p></div></ARTICLE>
<article class="recommend">no</article></body></html>)",
     "CSDN 标题",
     R"(<article class="baidu_pl"><div id="content_views"><p>正文</p></div></article>)"},
    {"bbsmax.com/",
     R"(<div class="subtitle">no</div><div class="title-bar">no</div>
<h1 class="post   title">bbsmax 标题</h1>
<div class="post-content-wrap">no</div><div class="content post-content"><p>正文</p></div>)",
     "bbsmax 标题", R"(<div class="content post-content"><p>正文</p></div>)"},
    {"cnblogs.com/",
     R"(<div id="cb_post_title_url_x"><span>no</span></div>
<h1 class="postTitle"><a id="cb_post_title_url" class="postTitle2" href="https://www.cnblogs.com/u/p/1.html"><b><span>no</span></b><span role="heading" aria-level="2">博客园 标题</span></a></h1>
<div class="postBodyWrap">no</div><div class="postBody"><div id="cnblogs_post_body"><p>正文</p></div></div>)",
     "博客园 标题", R"(<div class="postBody"><div id="cnblogs_post_body"><p>正文</p></div></div>)"},
    {"zhuanlan.zhihu.com/",
     R"(<div id="root"><div><main role="main"><div class="Post-content"><article class="Post-Main">
<section><header><h1>no</h1></header><div class="Post-RichTextContainer">no</div></section>
<header class="Post-Header"><h1 class="Post-Title">知乎 标题</h1></header>
<div class="Post-RichTextContainer"><div class="RichText"><p>正文</p></div></div>
</article></div></main></div></div>)",
     "知乎 标题",
     R"(<div class="Post-RichTextContainer"><div class="RichText"><p>正文</p></div></div>)"},
    {"weixin.qq.com/",
     R"(<div class="rich_media_area_primary_inner">no</div>
<div class="rich_media_area_primary"><div class="rich_media_area_primary_inner">
<h1 class="rich_media_title " id="activity-name">
            微信 标题
</h1><div id="js_content"><p>正文</p></div></div></div>)",
     "\n            微信 标题\n",
     "<div class=\"rich_media_area_primary\"><div class=\"rich_media_area_primary_inner\">\n<h1 "
     "class=\"rich_media_title \" id=\"activity-name\">\n            微信 标题\n</h1><div "
     "id=\"js_content\"><p>正文</p></div></div></div>"},
};

class SiteSelectors : public testing::TestWithParam<SitePage> {};

TEST_P(SiteSelectors, FindTheTitleTextAndTheBodyElement) {
    const SitePage& page = GetParam();
    const Site* site = find_site(page.marker);
    ASSERT_NE(site, nullptr);
    // ccs_head selects the title's element, and "::text" is added here to get its text in place of
    // its markup.
    EXPECT_EQ(select_first(page.html, std::string(site->ccs_head) + "::text"), page.title);
    EXPECT_EQ(select_first(page.html, site->css_text), page.body);
}

INSTANTIATE_TEST_SUITE_P(EverySite, SiteSelectors, testing::ValuesIn(SITE_PAGES));

// The parameterized test runs over SITE_PAGES alone and would not notice a site that has no page
// there. This loop goes the other way, from SITES to the pages, so a new site needs a new page.
TEST(SiteSelectors, CoverEveryRowOfTheSiteTable) {
    for (const Site& site : SITES) {
        const auto covered =
            std::find_if(std::begin(SITE_PAGES), std::end(SITE_PAGES),
                         [&](const SitePage& p) { return p.marker == site.marker; });
        EXPECT_NE(covered, std::end(SITE_PAGES)) << site.marker;
    }
}

struct SelectionCase {
    std::string_view selector;
    std::string_view html;
    // nullopt means that nothing may match, which is not the same as a match with empty text.
    std::optional<std::string_view> expected;
};

class Selection : public testing::TestWithParam<SelectionCase> {};

// Each case also holds for the same query answered on the whole parsed document.
TEST_P(Selection, SelectsTheFirstMatchInDocumentOrder) {
    const SelectionCase& c = GetParam();
    const std::optional<std::string> found = select_first(c.html, c.selector);
    const std::optional<std::string> on_document =
        testing_support::dom_select_first(c.html, parse_css_selector(c.selector));
    // The expected value may be read only when there is one. In the other branch *found and
    // *on_document are evaluated only if their check fails, which is just when they hold a value.
    if (c.expected) {
        EXPECT_EQ(found, std::string(*c.expected));
        EXPECT_EQ(on_document, std::string(*c.expected));
    } else {
        EXPECT_EQ(found, std::nullopt) << *found;
        EXPECT_EQ(on_document, std::nullopt) << *on_document;
    }
}

// Results are compared as written out, so class=title in the input would read class="title" in the
// result. "::text" gives only the first of an element's own texts, "own" and not "ownmore", and an
// element without any is passed over for the next match, as "second" shows. ":not(p.x.y)" leaves
// out only elements that have both classes, so the p with x alone is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Selection,
    testing::Values(
        // Type selectors ignore case, as HTML does; classes and ids respect it.
        SelectionCase{"P", "<p>x</p>", "<p>x</p>"},
        SelectionCase{".Title", "<p class=title>x</p>", std::nullopt},
        SelectionCase{"#Main", "<p id=main>x</p>", std::nullopt},
        // A class matches a whole token of the class attribute.
        SelectionCase{".a", "<p class=ab>1</p><p class='b a'>2</p>", "<p class=\"b a\">2</p>"},
        SelectionCase{".a.b", "<p class=a>1</p><p class='b x a'>2</p>", "<p class=\"b x a\">2</p>"},
        SelectionCase{"p#i.c", "<div id=i class=c>1</div><p id=i class=c>2</p>",
                      "<p id=\"i\" class=\"c\">2</p>"},
        // Child against descendant.
        SelectionCase{"div > p", "<div><span><p>1</p></span><p>2</p></div>", "<p>2</p>"},
        SelectionCase{"div p", "<div><span><p>1</p></span><p>2</p></div>", "<p>1</p>"},
        SelectionCase{"div>p", "<div><p>1</p></div>", "<p>1</p>"},
        // Nested matches: the outer one comes first.
        SelectionCase{".a", "<div class=a><div class=a>in</div></div>",
                      "<div class=\"a\"><div class=\"a\">in</div></div>"},
        SelectionCase{".x p", "<div class=x><div class=x><p>1</p></div><p>2</p></div>", "<p>1</p>"},
        // "::text" gives the element's own text children, not those of its descendants.
        SelectionCase{"h1::text", "<h1><span>inner</span>own<b>x</b>more</h1>", "own"},
        SelectionCase{"h1::text", "<h1><span>inner</span></h1><h1>second</h1>", "second"},
        SelectionCase{"h1::text", "<h1>a &amp; b&nbsp;c</h1>", "a & b\u00A0c"},
        SelectionCase{"h1::text", "<h1><span>inner</span></h1>", std::nullopt},
        SelectionCase{"h2", "<h1>x</h1>", std::nullopt},
        // ":not()" leaves out what its compound matches, and nothing else.
        SelectionCase{"span:not(#logo)::text", "<span id=logo>原创</span><span>小明</span>",
                      "小明"},
        SelectionCase{"p:not(#x)", "<p>1</p>", "<p>1</p>"},
        SelectionCase{"p:not(.a):not( .b )", "<p class=a>1</p><p class='b c'>2</p><p class=c>3</p>",
                      "<p class=\"c\">3</p>"},
        SelectionCase{"p:not(p.x.y)", "<p class='x y'>1</p><p class=x>2</p>",
                      "<p class=\"x\">2</p>"},
        SelectionCase{"div > p:not(#a)", "<div><p id=a>1</p></div><p>2</p>", std::nullopt}));

class RejectedSelector : public testing::TestWithParam<std::string_view> {};

TEST_P(RejectedSelector, ThrowsNamingTheSelector) {
    const std::string_view selector = GetParam();
    try {
        (void)parse_css_selector(selector);
        // Reached only when the selector was accepted, since the call before it must throw.
        ADD_FAILURE() << "accepted: " << selector;
    } catch (const CssSelectorError& error) {
        // The message has to hold the selector between double quotes, so that a user can see which
        // one was refused. For a:hover it must contain "a:hover", quotes included.
        EXPECT_NE(
            std::string_view(error.what()).find(std::string("\"") + std::string(selector) + "\""),
            std::string_view::npos)
            << error.what();
    }
}

// Much of this is valid CSS that lies outside the supported part: "*", attribute tests, other
// pseudo-classes, lists and sibling combinators. The rest is malformed, such as a combinator with
// nothing on one side or a "::text" given twice. ":not()" takes a single compound, so a space, a
// ">" or another ":not()" inside it is refused, and nothing may follow it directly as in
// "a:not(b)c".
INSTANTIATE_TEST_SUITE_P(Syntax, RejectedSelector,
                         testing::Values("", " ", "*", "*.a", "a[href]", "a[href=\"x\"]", "a:hover",
                                         "li:first-child", "a::before", "::text", "a::text::text",
                                         "a, b", "a + b", "a ~ b", "> a", "a >", "a > > b", ".",
                                         "#", ".1a", "a..b", "#a#", "a\\:b", "a.'b'", ":not(a)",
                                         "a:not(b", "a:not()", "a:not(b c)", "a:not(b > c)",
                                         "a:not(b:not(c))", "a:not(b)c"));

// A bad selector must surface through select_first as well. The second call has an empty page, so
// the error cannot depend on there being an element to test.
TEST(RejectedSelector, IsAlsoRejectedByAPageQuery) {
    EXPECT_THROW(select_first("<p>x</p>", "p:first-child"), CssSelectorError);
    EXPECT_THROW(select_first("", "p["), CssSelectorError);
}

// HTML's tag names are ASCII letters and digits; a type selector that names anything else (one
// that starts with a hyphen, holds other characters, or is not UTF-8 at all) is either rejected
// as a selector or selects nothing.
class NameOutsideHtml : public testing::TestWithParam<std::string_view> {};

TEST_P(NameOutsideHtml, IsRejectedOrSelectsNothing) {
    try {
        // The page has a p with class a, so the left parts of "p > -x" and ".a -y" do match
        // something, and it is the odd name on the right that must fail.
        EXPECT_EQ(select_first("<p class=a>x</p>", GetParam()), std::nullopt);
    } catch (const CssSelectorError&) {
        SUCCEED() << "rejected";
    }
}

INSTANTIATE_TEST_SUITE_P(TypeSelectors, NameOutsideHtml,
                         testing::Values("-a", "-", "p > -x", ".a -y", "\u00d7", "\u00b7a",
                                         "a\u2028b", "a\xff"));

}  // namespace
}  // namespace clip2md
