// The clean-up as a filter between the parser and the HTML writer, on fragments that libxml2
// parses as the page selection does.
#include "page/body_cleanup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "page/css_selector.hpp"
#include "page/html_writer.hpp"
#include "page/page_selection.hpp"

namespace clip2md {
namespace {

// The <body> of a page holding fragment, cleaned up on its way to the writer.
std::string cleaned(std::string_view fragment) {
    const CssSelector selectors[] = {parse_css_selector("body")};
    std::string html;
    HtmlWriter writer(html);
    BodyCleanup cleanup(writer);
    select_on_page("<html><body>" + std::string(fragment) + "</body></html>", selectors,
                   ElementConsumer{0, cleanup});
    return html;
}

struct CleanupCase {
    std::string_view fragment;
    std::string_view body;  // between <body> and </body>
};

class BodyCleanupFilter : public testing::TestWithParam<CleanupCase> {};

TEST_P(BodyCleanupFilter, UnwrapsLinksAndTurnsLineBreaksIntoLineFeeds) {
    EXPECT_EQ(cleaned(GetParam().fragment), "<body>" + std::string(GetParam().body) + "</body>");
}

INSTANTIATE_TEST_SUITE_P(
    Links, BodyCleanupFilter,
    testing::Values(
        // The link text stays where the link was, markup inside it too.
        CleanupCase{"<p>see <a href=\"x\">here</a>.</p>", "<p>see here.</p>"},
        CleanupCase{"<p><a href=1>a</a><A HREF=2><b>b</b></A></p>", "<p>a<b>b</b></p>"},
        CleanupCase{"<h2><a name=\"t0\"></a>一、简介</h2>", "<h2>一、简介</h2>"},
        // An empty link still counts as a child: <li> keeps its end tag, as it would with the
        // link written.
        CleanupCase{"<ul><li><a href=x></a></li><li></li></ul>", "<ul><li></li><li></ul>"},
        // Names are read up to the first character that is no letter or digit: a prefixed <a>
        // goes, <abbr>, <article> and <a1> stay.
        CleanupCase{"<a-b href=x>t</a-b><a.c>u</a.c>", "tu"},
        CleanupCase{"<abbr title=x>y</abbr><article>z</article><a1>w</a1>",
                    "<abbr title=\"x\">y</abbr><article>z</article><a1>w</a1>"},
        // Comments, script and style text are not markup.
        CleanupCase{"<!-- <a href=x>c</a><br> --><p>x</p>", "<!-- <a href=x>c</a><br> --><p>x</p>"},
        CleanupCase{"<script>s='<a href=1>x</a><br>';</script><a>y</a>",
                    "<script>s='<a href=1>x</a><br>';</script>y"},
        CleanupCase{"<style>a>b{}</style><a>y</a>", "<style>a>b{}</style>y"},
        // Nor is a processing instruction's data, which libxml2 ends at the first ">".
        CleanupCase{"<?x <a href=y>t</a><p>z</p>", "<?x <a href=y>t<p>z</p>"},
        // What follows a <script...> start tag up to the first "</script" is not read for tags,
        // even where the element is another.
        CleanupCase{"<script-x><a>in</a></script-x><a>out</a>",
                    "<script-x><a>in</a></script-x>out"},
        // Once "</script" is written inside a piece of raw text, a comment or a value, the rest
        // of that piece is not read for tags either.
        CleanupCase{"<style-x><script>s='</style><a>'</script><a>t</a></style-x><a>u</a>",
                    "<style-x><script>s='</style><a>'</script>t</style-x>u"}));

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, BodyCleanupFilter,
    testing::Values(CleanupCase{"<p>a<br>b</p>", "<p>a\nb</p>"},
                    CleanupCase{"<code>int a;<BR>int b;<br class=\"x\"/></code>",
                                "<code>int a;\nint b;\n</code>"},
                    // Not void, so its content and end tag are written.
                    CleanupCase{"<br-x>c</br-x><brx>d</brx>", "\nc</br-x><brx>d</brx>"},
                    // Inside a void element nothing is written, nor turned into a line feed.
                    CleanupCase{"<li><br></li>", "<li>\n</li>"}));

}  // namespace
}  // namespace clip2md
