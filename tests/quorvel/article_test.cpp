// The article finder: on pages in the shape of real sites, with their noise, it takes the
// article's body and nothing else; and its metadata, title and body rules on small pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/article.hpp"
#include "quorvel/gfm.hpp"
#include "title_choice.hpp"

namespace {

namespace fs = std::filesystem;

// The text a reader sees of the body, block ends as line ends.
class VisibleText final : public quorvel::HtmlEventSink {
  public:
    // Starts a new line at every element but the inline ones named here, so a word split by a bold
    // or code span stays whole while neighbouring blocks stay apart. Elements without content,
    // such as br and img, break the line too.
    void start_element(std::string_view name, std::span<const quorvel::HtmlAttribute>) override {
        if (name != "a" && name != "span" && name != "code" && name != "b" && name != "strong" &&
            name != "em" && name != "i") {
            text_ += '\n';
        }
    }
    // Ends add nothing, so text that follows a closed block directly joins it: "<p>a</p>b" reads
    // as a line end and then "ab". Comparisons drop white space first, or search for words lying
    // within one block.
    void end_element(std::string_view) override {}
    // Keeps decoded text alone. Content passed with another TextKind is left out, so a search of
    // the result cannot match it.
    void text(std::string_view content, quorvel::TextKind kind) override {
        if (kind == quorvel::TextKind::decoded) {
            text_ += content;
        }
    }
    void comment(std::string_view) override {}

    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Drops the four ASCII white space characters byte by byte. That is harmless to UTF-8, whose
// multi-byte characters contain no byte below 0x80. A no-break or ideographic space is not dropped
// and still counts in a comparison.
std::string without_space(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            out += c;
        }
    }
    return out;
}

// Replays the body into a sink of its own, so each call starts from empty text; the string is
// copied out before the sink goes away.
std::string body_text(const quorvel::FoundArticle& article) {
    VisibleText text;
    article.replay_body(text);
    return text.text();
}

// Used where the markup matters and not just the words: image addresses, heading marks and rules
// are visible here but not in body_text.
std::string body_markdown(const quorvel::FoundArticle& article) {
    quorvel::GfmWriter writer;
    article.replay_body(writer);
    return writer.finish();
}

// Binary mode keeps the bytes as they are on disk, line ends included. A file that cannot be
// opened reads as an empty string; for an expected text, that then fails the check of its "title:
// " prefix.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Each page of the folder comes with the text of its article written down by hand beside it
// (NAME.txt: "title: ..." on the first line, then the body). The body must be that text exactly,
// white space aside: nothing of the article lost, nothing of the page around it taken.
TEST(ArticleFinder, TakesExactlyTheBodyOfSitePages) {
    // Counted so that a folder without pages fails at the end instead of passing with nothing
    // checked.
    int pages = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(ARTICLE_PAGES)) {
        // Skips the expected texts, which lie in the same folder as the pages.
        if (entry.path().extension() != ".html") {
            continue;
        }
        ++pages;
        // Names the page in each failure message, since one test goes through them all.
        SCOPED_TRACE(entry.path().filename().string());
        // replace_extension changes the path it is called on, hence the copy of the entry's path.
        const std::string expected = read_file(fs::path(entry.path()).replace_extension(".txt"));
        const std::size_t line_end = expected.find('\n');
        // Both conditions must hold before the substr calls below. As an ASSERT it ends the whole
        // test, so the pages after a malformed text are not tried.
        ASSERT_TRUE(expected.starts_with("title: ") && line_end != std::string::npos);
        const std::optional<quorvel::FoundArticle> found =
            quorvel::find_article(read_file(entry.path()), "https://example.cn/p/1");
        ASSERT_TRUE(found);
        // "title: " is 7 characters long. For "title: Budget" the line end is at 13, so 13 - 7 = 6
        // characters are taken: "Budget". The title is compared exactly, white space included,
        // unlike the body.
        EXPECT_EQ(found->metadata.title, expected.substr(7, line_end - 7));
        EXPECT_EQ(without_space(body_text(*found)), without_space(expected.substr(line_end + 1)));
    }
    EXPECT_GT(pages, 0) << "no page in " << ARTICLE_PAGES;
}

// Three paragraphs of plain prose, the article of most small pages below. Tests look for words of
// the first and the last paragraph to see that both ends were kept, and one cuts a piece out by
// position, so a change of wording or of the leading tag must be carried over to them.
const std::string PROSE =
    "<p>The committee met on Tuesday to discuss the budget, which has grown every year since "
    "the new building opened, and agreed to review it again in the spring.</p>"
    "<p>Members said the costs of heating, cleaning and repairs had risen faster than expected, "
    "and that the reserve fund would not last another winter at this rate.</p>"
    "<p>A final decision is expected next month, after the treasurer has presented the "
    "accounts, the auditors have reported, and the members have voted on the proposal.</p>";

// Puts head and body in unescaped, so callers pass finished markup; an empty head gives a page
// that states no title or metadata.
std::string page(std::string_view head, std::string_view body) {
    return "<html><head>" + std::string(head) + "</head><body>" + std::string(body) +
           "</body></html>";
}

TEST(ArticleFinder, ReadsTheMetadataThePageStates) {
    // before_body is placed ahead of the article element, for metadata that the page states in its
    // visible part. The expected values are given in the order title, author, published time, site
    // name.
    struct Case {
        const char* label;
        std::string head;
        std::string before_body;
        quorvel::ArticleMetadata expected;
    };
    const std::vector<Case> cases{
        {"JSON-LD, with authors in an array of objects and escapes",
         R"(<title>Ignored | Site</title><script type="application/ld+json">
            {"@type":"NewsArticle","headline":"Budget \"review\" \u00e9t\u00e9",
             "author":[{"@type":"Person","name":"Ann Lee"},{"name":"Bo Chan"}],
             "publisher":{"@type":"Organization","name":"Town Post"},
             "datePublished":"2024-03-01T09:00:00Z"}</script>)",
         "",
         {"Budget \"review\" \xc3\xa9t\xc3\xa9", "Ann Lee", "2024-03-01T09:00:00Z", "Town Post"}},
        {"Open Graph and article meta, the most specific time winning",
         R"(<meta name="date" content="2020-01-01"><meta property="og:title" content="Budget talks">
            <meta property="article:published_time" content="2024-03-02">
            <meta name="author" content="By Ann Lee"><meta property="og:site_name" content="Post">)",
         "",
         {"Budget talks", "Ann Lee", "2024-03-02", "Post"}},
        {"the document title without the site's name, and microdata",
         "<title>Budget talks resume in the town hall - Town Post</title>",
         R"(<span itemprop="author">Ann Lee</span><time datetime="2024-03-03">March 3</time>)",
         {"Budget talks resume in the town hall", "Ann Lee", "2024-03-03", "Town Post"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The article element is the same in every case, so the metadata is all that varies.
        const std::optional<quorvel::FoundArticle> found = quorvel::find_article(
            page(c.head, c.before_body + "<article>" + PROSE + "</article>"), "");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->metadata.title, c.expected.title);
        EXPECT_EQ(found->metadata.author, c.expected.author);
        EXPECT_EQ(found->metadata.published, c.expected.published);
        EXPECT_EQ(found->metadata.site_name, c.expected.site_name);
    }
}

TEST(ArticleFinder, CutsTheSiteNameOffATitleByItsShape) {
    // cut is the title expected back, and site the name expected to be taken off it, empty when
    // the title must stay whole.
    struct Case {
        const char* title;
        const char* cut;
        const char* site;
    };
    // With two parts to cut, as in the title ending in a blog's name and then the site's, both go
    // but only the last is reported as the site. The underscore of snake_case and the hyphen of
    // e-mail, inside words, must not count as separators.
    for (const Case& c : {
             Case{"如何评价这部电影？ - 知乎", "如何评价这部电影？", "知乎"},
             Case{"Spring Boot 整合 Redis 缓存_CSDN博客", "Spring Boot 整合 Redis 缓存",
                  "CSDN博客"},
             Case{"Spring Boot 整合 Redis 缓存_张三的博客-CSDN博客", "Spring Boot 整合 Redis 缓存",
                  "CSDN博客"},
             Case{"Vue 组件通信的六种方式 - 掘金", "Vue 组件通信的六种方式", "掘金"},
             Case{"Why we moved off Kubernetes | Medium", "Why we moved off Kubernetes", "Medium"},
             Case{"A long title about snake_case and e-mail",
                  "A long title about snake_case and e-mail", ""},
             // The part after the separator is the longer: it is the title, not a site's name.
             Case{"News - The council approves the budget for next year",
                  "News - The council approves the budget for next year", ""},
             Case{"", "", ""},
         }) {
        SCOPED_TRACE(c.title);
        // Fresh for each title, so that a name found in an earlier case cannot stand in for one
        // that is missing here.
        std::string site;
        // This call fills site as well as returning the title, so it has to come before the check
        // of site.
        EXPECT_EQ(quorvel::article::cut_site_name(c.title, &site), c.cut);
        EXPECT_EQ(site, c.site);
    }
}

// What is around the article, inside the element that holds it, is left out; what is part of it
// stays, however it is marked up.
TEST(ArticleFinder, LeavesOutWhatIsNotTheArticle) {
    // The article sits in one div with its own heading, byline, hidden lines, share links, related
    // list and comments, so choosing the right container is not enough: these must be removed from
    // inside it. Two parts test the opposite. The code span has "comment" in its class but belongs
    // to the program, and the image has its real address in data-src, with an inline placeholder
    // in src.
    const std::string html = page(
        "<title>Budget talks - Town Post</title>",
        "<nav><a href='/'>Home</a> <a href='/news'>News</a></nav>"
        "<div class='post'><h1>Budget talks</h1>"
        "<div class='byline author'>By <a href='/ann'>Ann Lee</a></div>" +
            PROSE +
            "<p style='display: none'>Hidden teaser text, never shown, about the budget.</p>"
            "<p hidden>Another hidden line about the same committee meeting.</p>"
            "<figure><img data-src='/chart.png' src='data:image/gif;base64,R0lGOD'>"
            "<figcaption>Costs since 2010</figcaption></figure>"
            "<pre><code><span class='hljs-comment'>// a comment of the program</span>\nx = 1;"
            "</code></pre>"
            "<div class='share-bar'><a href='#'>Share on X</a> <a href='#'>Share by mail</a></div>"
            "<ul class='related'><li><a href='/1'>Older budget story</a></li>"
            "<li><a href='/2'>Another story about the council</a></li></ul>"
            "<div id='comments'><p>I disagree with the committee, and I said so, twice.</p></div>"
            "</div><footer>Copyright Town Post</footer>");
    const std::optional<quorvel::FoundArticle> found = quorvel::find_article(html, "");
    ASSERT_TRUE(found);
    const std::string text = body_text(*found);
    // The caption and the program's comment are listed beside the prose because they are the kept
    // parts easiest to lose.
    for (const char* kept : {"The committee met on Tuesday", "A final decision is expected",
                             "Costs since 2010", "a comment of the program"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " missing in\n" << text;
    }
    // The search respects case, which matters here: "Budget talks" matches the heading, while the
    // prose speaks of "the budget" in lower case. None of these strings occurs in PROSE, so a
    // match means that something around the article was kept.
    for (const char* dropped : {"Budget talks", "Ann Lee", "Hidden teaser", "Another hidden",
                                "Share on X", "Older budget", "I disagree", "Copyright", "Home"}) {
        EXPECT_EQ(text.find(dropped), std::string::npos) << dropped << " kept in\n" << text;
    }
    // Checked in the Markdown because the visible text shows no image. The page address given was
    // empty, so the image's address is expected as it is written in data-src.
    EXPECT_NE(body_markdown(*found).find("(/chart.png)"), std::string::npos);
}

// Where the prose is decides, not how it is labelled: a long list of links labelled "content"
// loses to the paragraphs in an unlabelled div, in English as in Chinese.
TEST(ArticleFinder, FindsTheProseWhateverItsLabels) {
    // Forty links, all under a promising label, give the wrong block plenty of text; what it lacks
    // is text outside links.
    std::string links = "<div class='content'>";
    for (int i = 0; i < 40; ++i) {
        links += "<a href='/" + std::to_string(i) + "'>Another article title " + std::to_string(i) +
                 "</a> ";
    }
    links += "</div>";
    const std::string chinese =
        "<p>昨天下午，市里召开了关于明年预算的会议，与会代表对建设资金的安排进行了讨论。</p>"
        "<p>代表们认为，供暖、清洁和维修的费用上涨得比预期更快，储备资金难以支撑。</p>"
        "<p>最终决定将在下个月作出，届时财务负责人将提交账目，由全体代表投票表决。</p>";
    // Run in both languages because the Chinese paragraphs have no spaces between words and use
    // other punctuation, so rules that count words or ASCII commas would not carry over.
    for (const std::string& prose : {PROSE, chinese}) {
        const std::optional<quorvel::FoundArticle> found =
            quorvel::find_article(page("", links + "<div>" + prose + "</div>"), "");
        ASSERT_TRUE(found);
        const std::string text = body_text(*found);
        // The expected text is what the finder takes from the same prose alone on a page. Adding
        // the block of links must therefore change nothing, neither adding to the body nor losing
        // a part of it.
        EXPECT_EQ(without_space(text), without_space(body_text(*quorvel::find_article(
                                           page("", "<div>" + prose + "</div>"), ""))));
        EXPECT_EQ(text.find("Another article title"), std::string::npos);
    }
}

// Markup of old or busy pages that says less than it seems to: a head never closed before the
// body, and class names that speak of hiding without hiding their element.
TEST(ArticleFinder, ReadsMarkupThatOnlySeemsToHideTheArticle) {
    // dropped is text that must be missing from the body, so that a case cannot pass by simply
    // keeping the whole page.
    struct Case {
        const char* label;
        std::string html;
        const char* dropped;
    };
    // The cases come in contrasts. Classes such as hidden-xs or header-hidden-on-scroll must not
    // remove an element, while hidden and d-none must; visibility: hidden on the wrapper is
    // ignored, while display:none on a paragraph is obeyed. In the comment thread PROSE occurs
    // twice against once in the article, so the sentences looked for are in both, and only the
    // teaser shows that the thread was left out.
    const std::vector<Case> cases{
        {"a head left open, the body opened after a script in it",
         "<html><head><title>Budget talks</title><script>var a = 1;</script><body><div>" + PROSE +
             "</div></body></html>",
         "var a"},
        {"a class name built of a hiding word",
         "<body class='page mw-hide-empty-elt header-hidden-on-scroll'><div "
         "class='field--label-hidden hidden-xs hide-on-mobile'>" +
             PROSE +
             "<div class='hidden'>Hidden teaser text about the same budget, never shown.</div>"
             "</div></body>",
         "Hidden teaser"},
        {"an article shown by a script, kept invisible until then",
         "<body><div id='js_content' style='visibility: hidden;'>" + PROSE +
             "<p style='display:none'>Hidden teaser text about the same budget.</p></div></body>",
         "Hidden teaser"},
        {"a wrapper of the article named like a sidebar, around it a lead that widens the body",
         "<body><div class='story'><p>The council's budget, explained.</p>"
         "<div class='l-sidebar-fixed l-article-body-segment'><div>" +
             PROSE +
             "</div></div><div class='sidebar'><p>Hidden teaser text about the same "
             "budget, in the sidebar.</p></div></div></body>",
         "Hidden teaser"},
        {"a comment thread longer than the article it follows",
         "<body><div class='post'>" + PROSE + "<div class='comments'>" + PROSE + PROSE +
             "<p>Hidden teaser text, in a comment: I disagree, and I said so, twice.</p>"
             "</div></div></body>",
         "Hidden teaser"},
        {"the rest of the text folded away behind a read-more button",
         "<body><div class='article'>" + PROSE +
             "<div class='hidden-content control-hide'><p>Hidden teaser text about the same "
             "budget, folded away.</p></div><button>Read more</button></div></body>",
         "Hidden teaser"},
        {"a utility class that hides",
         "<body><div class='content'>" + PROSE +
             "<p class='d-none'>Hidden teaser text about the same budget, never shown.</p>"
             "</div></body>",
         "Hidden teaser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<quorvel::FoundArticle> found = quorvel::find_article(c.html, "");
        ASSERT_TRUE(found);
        const std::string text = body_text(*found);
        // The beginning and the end of PROSE: a body cut short on either side fails.
        for (const char* kept : {"The committee met on Tuesday", "A final decision is expected"}) {
            EXPECT_NE(text.find(kept), std::string::npos) << kept << " missing in\n" << text;
        }
        EXPECT_EQ(text.find(c.dropped), std::string::npos) << c.dropped << " kept in\n" << text;
    }
}

// Parts of the article that look like the page around it by their names or their emptiness: a
// heading whose id, its anchor, repeats its words, and a rule between sections.
TEST(ArticleFinder, KeepsHeadingsWhateverTheirAnchorsAndRulesBetweenSections) {
    // The names are close on purpose. The id related-work repeats its heading's own words and must
    // be kept, while the class related-title marks a heading that must go together with the
    // comments after it. PROSE stands on both sides of the first two headings, so they lie in the
    // middle of the article.
    const std::string html = page(
        "",
        "<div class='post'>" + PROSE +
            "<h2 id='shared_ptr_1'>Shared pointers</h2><h2 id='related-work'>Related work</h2>" +
            PROSE + "<hr><h2 class='related-title'>Related stories</h2>" +
            "<div class='comments'><p>I disagree, and I said so, twice.</p></div></div>");
    const std::optional<quorvel::FoundArticle> found = quorvel::find_article(html, "");
    ASSERT_TRUE(found);
    const std::string markdown = body_markdown(*found);
    // Markdown is searched so that the headings must survive as headings, and the rule, which has
    // no text, can be seen at all.
    for (const char* kept : {"## Shared pointers", "## Related work", "\n---\n"}) {
        EXPECT_NE(markdown.find(kept), std::string::npos) << kept << " missing in\n" << markdown;
    }
    for (const char* dropped : {"Related stories", "I disagree"}) {
        EXPECT_EQ(markdown.find(dropped), std::string::npos) << dropped << " kept in\n" << markdown;
    }
}

// A page that states no title anywhere (no <title>, no heading, no metadata) still gets one
// from its body: a line set apart in bold or big type near its start, else its first line.
TEST(ArticleFinder, TakesTheTitleOfAPageThatStatesNoneFromItsBody) {
    // title is a std::string, unlike the fields of other tables here, because one expected title
    // is built by repetition.
    struct Case {
        const char* label;
        std::string body;
        std::string title;
    };
    // Repeats whole characters, so the expected cut falls between characters: 40 of this
    // three-byte character are 120 bytes, and the title keeps 30 of them, 90 bytes.
    const auto repeated = [](std::string_view text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += text;
        }
        return out;
    };
    // In the second case substr(3, 120) skips the "<p>" and ends within the first paragraph, at
    // "and agreed", so the bold text holds no tag. It is too long for a title, and the first line,
    // "Budget review. The committee met again.", gives its first sentence instead. In the first
    // case the links before the bold line must not be taken, though they come earlier.
    const std::vector<Case> cases{
        {"a bold line after a trail of links",
         "<td>Location: <a href='/'>Home</a> &gt; <a href='/t'>Tech</a><b><p><big>How wings "
         "lift</big></b></p>" +
             PROSE + "</td>",
         "How wings lift"},
        {"a long bold sentence is prose, the first line's first sentence the title",
         "<div><p>Budget review. The committee met again.</p><p><b>" + PROSE.substr(3, 120) +
             "</b></p>" + PROSE + "</div>",
         "Budget review"},
        {"a Chinese first line, cut to a title's length",
         "<div><p>" + repeated("长", 40) + "</p>" + PROSE + "</div>", repeated("长", 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built without page() and with no head at all; a title element or a heading here would
        // defeat the purpose.
        const std::optional<quorvel::FoundArticle> found =
            quorvel::find_article("<html><body>" + c.body + "</body></html>", "");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->metadata.title, c.title);
    }
}

// A section of the article's paragraphs, each with a link to more, is text with links in it; a
// list of links beside it is not.
TEST(ArticleFinder, KeepsASectionOfProseThatLinksElsewhere) {
    // Link text makes up roughly a third to a half of each paragraph: 19 of 58 characters in the
    // first. A section this rich in links must still count as prose.
    const std::string linked_prose =
        "<div class='text-description'>"
        "<p>Police said the protest began at noon. <a href='/1'>See more: the march</a></p>"
        "<p>Students stayed inside the campus. <a href='/2'>See more: the siege</a></p>"
        "<p>Talks may resume next week. <a href='/3'>See more: the talks so far</a></p></div>";
    // The second block, in contrast, has no text outside its links. It shares the story's div with
    // the prose, so it must be removed from within the chosen body.
    const std::string html =
        page("", "<div class='story'>" + PROSE + linked_prose +
                     "<div class='more'><a href='/4'>Older story about the city council</a> "
                     "<a href='/5'>Another story about the council's budget</a></div></div>");
    const std::optional<quorvel::FoundArticle> found = quorvel::find_article(html, "");
    ASSERT_TRUE(found);
    const std::string text = body_text(*found);
    // Words from the middle paragraph of the linked section, outside its link.
    EXPECT_NE(text.find("Students stayed inside"), std::string::npos) << text;
    EXPECT_EQ(text.find("Older story"), std::string::npos) << text;
}

TEST(ArticleFinder, FindsNothingOnAPageWithoutText) {
    // Nothing at all, an empty body, an image without text, and text that exists only inside a
    // script. Each must give an empty optional, not an article with an empty body.
    for (const char* html : {"", "<html><body></body></html>", "<div><img src='a.png'></div>",
                             "<script>var a = 'text in a script';</script>"}) {
        SCOPED_TRACE(html);
        EXPECT_FALSE(quorvel::find_article(html, ""));
    }
}

// A page with no paragraph to score is still an article when it has text: all of it.
TEST(ArticleFinder, TakesAllTheTextOfAPageWithoutParagraphs) {
    // The text lies directly in the body element, divided only by a br, so there is no block to
    // prefer over another.
    const std::optional<quorvel::FoundArticle> found =
        quorvel::find_article("<body>short note<br>two lines</body>", "");
    ASSERT_TRUE(found);
    // Exact equality, so both lines must be there and nothing else; the break between them goes
    // with the white space.
    EXPECT_EQ(without_space(body_text(*found)), "shortnotetwolines");
}

}  // namespace
