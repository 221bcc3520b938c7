/*
 * Checks that select_on_page, which answers a list of selectors in one pass over a page, gives
 * what the same selectors give on a fully parsed document. Hand-written pages pin exact results;
 * expect_same_as_on_document compares with dom_select_first and then has
 * expect_same_events_for_a_consumer repeat the pass with an HtmlWriter receiving one element's
 * events. Fixture pages and seeded random pages go through the same comparison, with no expected
 * text written down. Answers line up with selectors by index, and nullopt means no match, as
 * distinct from an empty string.
 */
#include "page/page_selection.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dom_selection.hpp"
#include "page/css_selector.hpp"
#include "page/html_writer.hpp"
#include "page/page_charset.hpp"
#include "page/sites.hpp"
#include "select_first.hpp"

namespace clip2md {
namespace {

// Keeps the order of the strings, since answers are matched to selectors by index.
std::vector<CssSelector> parse_all(const std::vector<std::string>& selectors) {
    std::vector<CssSelector> parsed;
    for (const std::string& selector : selectors) {
        parsed.push_back(parse_css_selector(selector));
    }
    return parsed;
}

// Handing an element's events to a consumer, for each selector of an element in turn: an
// HtmlWriter as the consumer writes what the answer would have been, the answer is left empty,
// and every other answer is what it was.
void expect_same_events_for_a_consumer(std::string_view html,
                                       const std::vector<CssSelector>& selectors,
                                       const std::vector<std::optional<std::string>>& answers) {
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        // A selector for text answers with a string and not with an element, so it has no element
        // events to hand over.
        if (selectors[i].selects_text) {
            continue;
        }
        // A new string and writer for each selector, so that one element's markup never runs into
        // the next; the writer fills this string, which therefore has to outlive it.
        std::string written;
        HtmlWriter writer(written);
        std::vector<std::optional<std::string>> found =
            select_on_page(std::string(html), selectors, ElementConsumer{i, writer});
        ASSERT_EQ(found.size(), answers.size());
        // When the selector matches nothing, the consumer must not have been called in a way that
        // writes anything.
        EXPECT_EQ(written, answers[i].value_or("")) << "consumer of selector " << i;
        // The answer still tells a match from no match: it is an empty string for a matched
        // element whose markup went to the consumer, and nullopt otherwise.
        EXPECT_EQ(found[i], answers[i] ? std::optional<std::string>("") : std::nullopt);
        // Puts the diverted answer back, so that one comparison of the whole vectors shows whether
        // the other answers were disturbed.
        found[i] = answers[i];
        EXPECT_EQ(found, answers) << "answers beside the consumer's, on the page:\n" << html;
    }
}

// Answers all the selectors in one pass, and each on the whole parsed document, and expects the
// same from both; the same again with the events of each element handed to a consumer.
void expect_same_as_on_document(std::string_view html, const std::vector<std::string>& selectors) {
    const std::vector<CssSelector> parsed = parse_all(selectors);
    std::vector<std::optional<std::string>> found;
    // An exception would end the test without showing the page, which for a generated page is what
    // is needed to repeat the failure. FAIL also returns from this function, so the empty result
    // is not compared.
    try {
        found = select_on_page(std::string(html), parsed);
    } catch (const std::exception& error) {
        FAIL() << error.what() << " on the page:\n" << html;
    }
    // Has to stop here on a mismatch, because the loop below indexes found by the selector's
    // position.
    ASSERT_EQ(found.size(), selectors.size());
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        EXPECT_EQ(found[i], testing_support::dom_select_first(html, parsed[i]))
            << "selector " << selectors[i] << " on the page:\n"
            << html;
    }
    expect_same_events_for_a_consumer(html, parsed, found);
}

TEST(PageSelection, SerialisesWithLowerCaseTagsQuotedAttributesAndVoidElementsWithoutSlash) {
    // Attribute values get double quotes, except one that itself contains a double quote: alt is
    // written in single quotes, with the character left as it is.
    EXPECT_EQ(
        select_first("<DIV CLASS=x><P>a<BR>b<br/>c</P><IMG SRC=y ALT='q\"'><HR/></DIV>", "div"),
        "<div class=\"x\"><p>a<br>b<br>c</p><img src=\"y\" alt='q\"'><hr></div>");
}

TEST(PageSelection, KeepsTheMarkupsLineStructure) {
    EXPECT_EQ(select_first("<div>\n<p>one</p>\n\n  <pre><code>a\n  b</code></pre>\n</div>", "div"),
              "<div>\n<p>one</p>\n\n  <pre><code>a\n  b</code></pre>\n</div>");
}

TEST(PageSelection, EscapesMarkupCharactersInTextAndKeepsOtherCharacters) {
    // Entities are decoded and only what would read as markup is escaped again, so &eacute; comes
    // out as the letter itself while &lt; and &amp; come back as entities.
    EXPECT_EQ(select_first("<p>&lt;b&gt; &amp; 中文 &eacute;</p>", "p"),
              "<p>&lt;b&gt; &amp; 中文 é</p>");
}

TEST(PageSelection, ToleratesMalformedMarkup) {
    // The second <p> closes the first, the unmatched </span> is dropped, and the unclosed last div
    // is closed by the end of the page.
    const std::string_view page = "<div class=t><p>one<p>two</span></div><div class=u>x";
    EXPECT_EQ(select_first(page, ".t"), "<div class=\"t\"><p>one</p><p>two</p></div>");
    EXPECT_EQ(select_first(page, ".u"), "<div class=\"u\">x</div>");
}

// The caller passes text that is already UTF-8, as decode_page returns it. If the parser obeyed
// either meta tag here, it would decode the title a second time and garble it.
TEST(PageSelection, ReadsTheTextAsUtf8WhateverCharsetThePageDeclares) {
    EXPECT_EQ(select_first("<html><head><meta http-equiv=Content-Type content='text/html; "
                           "charset=gbk'><meta charset=iso-8859-1></head><body><h1>标题</h1>"
                           "</body></html>",
                           "h1::text"),
              "标题");
}

TEST(PageSelection, APageWithoutContentSelectsNothing) {
    EXPECT_EQ(select_first("", "p"), std::nullopt);
    EXPECT_EQ(select_first("   ", "p::text"), std::nullopt);
}

TEST(PageSelection, PrintsNothingAboutBrokenMarkup) {
    // libxml2 by default reports parse errors on stderr, so both streams are captured before the
    // call, and the page is broken in many ways to provoke such reports.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    (void)select_first("<<html><bdy><p <=x>&bogus;</tr></p></zz:y><svg:path/>\x01</html", "p");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PageSelection, AnswersEverySelectorInOnePass) {
    const std::string_view page =
        "<div class=a>lead<h1 class=t>Title<b>x</b>more</h1>"
        "<div class=b><p class=b>in</p>tail</div></div><p class=c>last</p>";
    // The matches overlap on purpose: .b lies inside .a, so both elements are being written at the
    // same time, while .c comes after both have ended.
    const std::vector<CssSelector> selectors =
        parse_all({".a", ".b", ".t::text", ".c", ".none", ".none::text"});
    const std::vector<std::optional<std::string>> found =
        select_on_page(std::string(page), selectors);
    ASSERT_EQ(found.size(), 6U);
    EXPECT_EQ(found[0],
              "<div class=\"a\">lead<h1 class=\"t\">Title<b>x</b>more</h1>"
              "<div class=\"b\"><p class=\"b\">in</p>tail</div></div>");
    // The div and the p inside it both have class b; the first in document order wins, which is
    // the outer one.
    EXPECT_EQ(found[1], "<div class=\"b\"><p class=\"b\">in</p>tail</div>");
    // A text answer stops at the first child element, so neither the "x" inside <b> nor "more"
    // after it is included.
    EXPECT_EQ(found[2], "Title");
    EXPECT_EQ(found[3], "<p class=\"c\">last</p>");
    EXPECT_EQ(found[4], std::nullopt);
    EXPECT_EQ(found[5], std::nullopt);
}

TEST(PageSelection, WithoutSelectorsAnswersNothing) {
    EXPECT_TRUE(select_on_page("<p>x</p>", {}).empty());
}

// Where writing an element a piece at a time, or freeing what is written, could go wrong; each
// page is also held against the answers on the whole parsed document.
struct StreamingCase {
    // Also becomes the name of the test, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest requires.
    std::string_view name;
    std::string_view selector;
    std::string_view html;
    // Set to nullopt when the selector should find nothing.
    std::optional<std::string_view> expected;
};

class Streaming : public testing::TestWithParam<StreamingCase> {};

TEST_P(Streaming, GivesWhatTheWholeDocumentGives) {
    const StreamingCase& c = GetParam();
    const std::optional<std::string> found = select_first(c.html, c.selector);
    if (c.expected) {
        EXPECT_EQ(found, std::string(*c.expected));
    } else {
        // The message is built only when the comparison fails, and then found holds a value, so
        // reading through it is valid.
        EXPECT_EQ(found, std::nullopt) << *found;
    }
    expect_same_as_on_document(c.html, {std::string(c.selector)});
}

// A ::text case yields the first text directly under a matching element, in document order: in
// <h1><b>x</b>a<i>y</i>b</h1> the "x" belongs to <b>, so the answer is "a". An h1 with only a span
// inside is passed over for a later h1. In void_elements the <hr> closes the paragraph, so it is
// missing from the answer. An empty li is written without its end tag, but an empty div keeps its
// own. An href loses its leading space and has the inner one written as %20.
INSTANTIATE_TEST_SUITE_P(
    Cases, Streaming,
    testing::Values(
        // A text child is only the text up to the next child: text after an element that has
        // been freed is not joined to the text before it.
        StreamingCase{"text_ends_at_an_element", "h1::text", "<h1><b>x</b>a<i>y</i>b</h1>", "a"},
        StreamingCase{"text_ends_at_a_comment", "h1::text", "<h1>a<!--c-->b</h1>", "a"},
        StreamingCase{"text_across_entities", "h1::text", "<h1>a&amp;b&#20013;c&nbsp;</h1>",
                      "a&b中c\u00A0"},
        StreamingCase{"text_of_a_later_element", "h1::text",
                      "<h1><span>no</span></h1><div><h1>second</h1></div>", "second"},
        StreamingCase{"text_of_an_inner_match_first", ".t::text",
                      "<div class=t><p class=t>inner</p>outer</div>", "inner"},
        StreamingCase{"raw_text_as_title", ".t::text", "<script class=t>if (a<b) {}</script>",
                      "if (a<b) {}"},
        StreamingCase{"white_space_title", "h1::text", "<h1> </h1>", " "},
        // White space between elements is kept or dropped by what comes before it.
        StreamingCase{"white_space_between_elements", ".b",
                      "<div class=b> <p>x</p> <b>y</b> <div>z</div>\n<span>w</span> </div>",
                      "<div class=\"b\"> <p>x</p> <b>y</b> <div>z</div>\n<span>w</span> </div>"},
        StreamingCase{"white_space_after_comments", ".b",
                      "<div class=b><p>x</p><!--a--> <!--b-->\n<i>y</i></div>",
                      "<div class=\"b\"><p>x</p><!--a--> <!--b-->\n<i>y</i></div>"},
        // Elements written without an end tag, or without one when they are empty.
        StreamingCase{"void_elements", ".b", "<p class=b>a<br>b<img src=x><input>c<hr></p>",
                      "<p class=\"b\">a<br>b<img src=\"x\"><input>c</p>"},
        StreamingCase{"void_element_as_the_answer", ".b", "<img class=b src=x>",
                      "<img class=\"b\" src=\"x\">"},
        StreamingCase{"empty_list_items", ".b", "<ul class=b><li></li><li>x</li><li/></ul>",
                      "<ul class=\"b\"><li><li>x</li><li></ul>"},
        StreamingCase{"empty_list_item_as_the_answer", ".b", "<li class=b></li>",
                      "<li class=\"b\">"},
        StreamingCase{"empty_body", "body", "<html><body></body></html>", "<body></body>"},
        StreamingCase{"empty_element", ".b", "<div class=b></div>", "<div class=\"b\"></div>"},
        // Raw text, comments, processing instructions and escaped attributes.
        StreamingCase{"raw_text", ".b",
                      "<div class=b><script>if (a < b && c) {}</script><style>p>a{}</style></div>",
                      "<div class=\"b\"><script>if (a < b && c) {}</script><style>p>a{}</style>"
                      "</div>"},
        StreamingCase{"comments_and_instructions", ".b", "<div class=b>a<!-- c -->b<?x y?>c</div>",
                      "<div class=\"b\">a<!-- c -->b<?x y?>c</div>"},
        StreamingCase{"attributes", ".b",
                      "<div class=b><a href=\" x y.html?a=1&amp;b=2\" title='a\"b&lt;'>l</a>"
                      "<input checked disabled=disabled></div>",
                      "<div class=\"b\"><a href=\"x%20y.html?a=1&amp;b=2\" title='a\"b&lt;'>l</a>"
                      "<input checked disabled></div>"},
        // Unclosed and misnested markup.
        StreamingCase{"closed_by_the_end_of_the_page", ".b", "<div class=b><p>x<span>y",
                      "<div class=\"b\"><p>x<span>y</span></p></div>"},
        StreamingCase{"closed_by_an_outer_end_tag", ".b",
                      "<div class=b><ul><li>a<li>b</div><p>after</p>",
                      "<div class=\"b\"><ul><li>a</li><li>b</li></ul></div>"},
        StreamingCase{"paragraphs_closed_by_blocks", ".b",
                      "<div class=b><p>a<div>b</div>c</p></div>",
                      "<div class=\"b\"><p>a</p><div>b</div>c</div>"},
        StreamingCase{"stray_end_tags", ".b", "<div class=b>a</span></p>b</div>",
                      "<div class=\"b\">ab</div>"},
        StreamingCase{"nested_matches", ".b", "<div class=b><div class=b>in</div>out</div>",
                      "<div class=\"b\"><div class=\"b\">in</div>out</div>"},
        StreamingCase{"answer_after_freed_elements", ".b",
                      "<div><p>one</p><p>two</p>text</div><div class=b><p>x</p></div>",
                      "<div class=\"b\"><p>x</p></div>"}),
    [](const testing::TestParamInfo<StreamingCase>& info) { return std::string(info.param.name); });

// Deep nesting is written without recursion and without a document to hold it.
TEST(PageSelection, WritesDeeplyNestedMarkup) {
    // Deep enough that a writer calling itself once per level would be likely to run out of stack.
    constexpr int DEPTH = 100'000;
    std::string page = "<div class=b>";
    for (int i = 0; i < DEPTH; ++i) {
        page += "<span>";
    }
    page += "x";
    for (int i = 0; i < DEPTH; ++i) {
        page += "</span>";
    }
    page += "</div>";
    // The opening tag <div class=b> is 13 characters long and is the only part that changes, by
    // gaining quotes; the rest must come back as it went in.
    EXPECT_EQ(select_first(page, ".b"), "<div class=\"b\">" + page.substr(13));
}

// libxml2 cuts text at 10 MB unless told that huge documents are expected; an article body of
// one long run of text must come out whole.
TEST(PageSelection, WritesTextLongerThanTenMegabytesWhole) {
    // 10,500,000 bytes is over the limit whether a megabyte is counted as 1,000,000 or as
    // 1,048,576 bytes (10,485,760 for ten).
    const std::string text(10'500'000, 'x');
    const auto body = select_first("<div class=b>" + text + "</div>", ".b");
    ASSERT_TRUE(body.has_value());
    // Sizes first, so that a failure does not print ten megabytes.
    const std::string expected = "<div class=\"b\">" + text + "</div>";
    ASSERT_EQ(body->size(), expected.size());
    // EXPECT_TRUE prints just the expression on failure, where EXPECT_EQ would print both strings.
    EXPECT_TRUE(*body == expected);
}

// Opened as binary so that decode_page gets the bytes unchanged, without line-end translation. A
// file that cannot be opened gives an empty string, which the caller's check for empty text
// catches.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The site pages of the end-to-end tests and the saved CSDN page, with every site's title and
// body selectors and a few of other kinds.
TEST(PageSelection, GivesWhatTheWholeDocumentGivesOnTheFixturePages) {
    std::vector<std::string> selectors = {"div",        "p::text", "span", "li",
                                          "a::text",    "body",    "html", "head > title::text",
                                          "div div > p"};
    for (const Site& site : SITES) {
        selectors.push_back(std::string(site.ccs_head) + "::text");
        selectors.push_back(std::string(site.css_text));
    }
    // The macro has to expand to a string literal, since the file name is joined to it at compile
    // time.
    std::vector<std::filesystem::path> pages = {CLIP2MD_CORE_FIXTURES "/csdn_article.html"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CLIP2MD_SITE_FIXTURES)) {
        if (entry.is_regular_file() && entry.path().extension() == ".html") {
            pages.push_back(entry.path());
        }
    }
    // Guards against a nearly empty fixture folder, with which the loop would pass after checking
    // almost nothing. One page is named above, so at least five must come from the folder.
    ASSERT_GE(pages.size(), 6U);
    for (const std::filesystem::path& path : pages) {
        SCOPED_TRACE(path.string());
        // No charset is given in the content type, so it is taken from the page itself, or UTF-8
        // if the page declares none.
        const std::string text = decode_page(read_file(path), "text/html");
        ASSERT_FALSE(text.empty());
        expect_same_as_on_document(text, selectors);
        // Each site's title and body are also asked for alone: with the long list above, some
        // selector may keep the parse going to the end, while a pair can let it stop early.
        for (const Site& site : SITES) {
            expect_same_as_on_document(
                text, {std::string(site.ccs_head) + "::text", std::string(site.css_text)});
        }
    }
}

// Small random pages from the pieces that the parser treats each in its own way.
class PageGenerator {
  public:
    // The same seed gives the same pages on one standard library, so a failure can be repeated.
    // The results of uniform_int_distribution are not fixed by the C++ standard, so another
    // library may build other pages.
    explicit PageGenerator(std::uint32_t seed) : random_(seed) {}

    std::string page() {
        std::string html;
        // Gives 1 to 60 pieces, so a page is never empty.
        const int pieces = pick(60) + 1;
        for (int i = 0; i < pieces; ++i) {
            html += piece();
        }
        return html;
    }

  private:
    // Start tags, end tags and text are drawn independently of one another, so most pages are
    // badly nested, with stray end tags and unclosed elements for the parser to repair.
    std::string piece() {
        // The array size is part of the type: too many entries for it do not compile, while a size
        // larger than the list leaves empty entries that would still be drawn.
        static constexpr std::array<std::string_view, 24> TAGS = {
            "div", "p",    "span", "a",       "b",     "li",   "ul",     "br",
            "img", "hr",   "h1",   "article", "pre",   "code", "table",  "tr",
            "td",  "html", "body", "head",    "title", "main", "header", "input"};
        // Includes near misses for .a: "x-a" only ends in it, and U+3000 is not white space in
        // HTML, so the last entry is one class name. "a\nb", on the other hand, is split into two
        // classes.
        static constexpr std::array<std::string_view, 9> CLASSES = {
            "a", "b", "a b", "title-article", " post-content\t", "x-a", "", "a\nb", "\u3000a"};
        // Ids are written without quotes, so the empty one leaves a bare "id=" in the tag.
        static constexpr std::array<std::string_view, 4> IDS = {"root", "cb_post_title_url", "a",
                                                                ""};
        static constexpr std::array<std::string_view, 17> TEXTS = {"x",
                                                                   " ",
                                                                   "\n",
                                                                   "  \n ",
                                                                   "中文",
                                                                   "&amp;",
                                                                   "&lt;",
                                                                   "a<b",
                                                                   "&nbsp;",
                                                                   "&bogus;",
                                                                   "<!--c-->",
                                                                   "<?x y?>",
                                                                   "<![CDATA[z]]>",
                                                                   "<script>a<b&&</x></script>",
                                                                   "<style>p>a{}</style>",
                                                                   "<!DOCTYPE html>",
                                                                   "&#1;\x01\x0b\r"};
        // Each as libxml2 writes it in its own way: addresses, quotes, entities, booleans.
        static constexpr std::array<std::string_view, 16> ATTRIBUTES = {
            " href=' a b&amp;c'",
            " HREF=\"\t/x?q=中文&amp;r=%41#f\"",
            " src=x<y>z",
            " name='a b'",
            " action=\"\"",
            " title='say \"hi\"'",
            " title=\"it's\"",
            " title='&quot;both&#39;'",
            " alt=\"<!-- ssi --> &lt;\"",
            " data-x=\"&{script}; &amp; &#1;\"",
            " checked",
            " disabled=disabled",
            " selected=\"no\"",
            " class",
            " id",
            " nowrap=\"\""};
        // Of four equal chances, two make a start tag, one an end tag and one a text piece.
        switch (pick(4)) {
            case 0:
            case 1: {
                std::string tag = "<" + std::string(TAGS[pick(TAGS.size())]);
                if (pick(2) == 0) {
                    tag += " class=\"" + std::string(CLASSES[pick(CLASSES.size())]) + "\"";
                }
                if (pick(3) == 0) {
                    tag += " id=" + std::string(IDS[pick(IDS.size())]);
                }
                // The list also holds " class" and " id", so a tag can carry the same attribute
                // twice.
                if (pick(3) == 0) {
                    tag += ATTRIBUTES[pick(ATTRIBUTES.size())];
                }
                // One start tag in eight ends in "/>", whatever the element, so non-void elements
                // get it too.
                return tag + (pick(8) == 0 ? "/>" : ">");
            }
            case 2:
                return "</" + std::string(TAGS[pick(TAGS.size())]) + ">";
            default:
                return std::string(TEXTS[pick(TEXTS.size())]);
        }
    }

    // Both ends of the distribution are included, hence count - 1. The count must not be 0, as the
    // subtraction would wrap to the largest size_t and the result would index past any list.
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    // The state runs on from page to page, so a page depends on all the draws before it; adding a
    // list entry or another draw changes the pages that every seed produces.
    std::mt19937 random_;
};

class GeneratedPages : public testing::TestWithParam<std::uint32_t> {};

TEST_P(GeneratedPages, GiveWhatTheWholeDocumentGives) {
    // Covers single classes, ids and tags, a compound selector, and child and descendant
    // combinators, using names the generator puts into its pages.
    const std::vector<std::string> selectors = {
        ".a",      ".b::text",      "div",
        "p::text", "#root > div",   "ul li",
        "div p",   "li::text",      "html",
        "body",    "span.a#a",      ".title-article::text",
        "article", ".post-content", "#cb_post_title_url > span::text",
        "h1 > b",  "td::text",      "title::text"};
    PageGenerator generator(GetParam());
    // With the five seeds below this makes 2,000 pages, each compared with three selector lists.
    for (int i = 0; i < 400; ++i) {
        const std::string page = generator.page();
        expect_same_as_on_document(page, selectors);
        // A title and a body alone, as the program asks: the parse stops once both are known.
        expect_same_as_on_document(page, {".a::text", "div"});
        expect_same_as_on_document(page, {"p::text", ".b"});
        // Stops at the first page that differs, since one fault could otherwise print hundreds of
        // pages. The check is needed because a fatal failure in the helper returns only from the
        // helper.
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPages, testing::Values(1U, 2U, 3U, 4U, 5U));

}  // namespace
}  // namespace clip2md
