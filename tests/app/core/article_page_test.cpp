#include "page/article_page.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <quorvel/gfm.hpp>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "article_error.hpp"
#include "images/body_images.hpp"
#include "page/cleaned_body.hpp"
#include "page/page_charset.hpp"
#include "page/sites.hpp"
#include "quorvel/event_recording.hpp"
#include "save/article_file.hpp"
#include "saved_file_conventions.hpp"
#include "select_first.hpp"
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

// What the program asks of an HTML page of the site.
ArticleRequest site_request(const Site& site, BodyConversion conversion = {}) {
    return {.content_type = "text/html",
            .title_selector = site.ccs_head,
            .body_selector = site.css_text,
            .conversion = std::move(conversion)};
}

// A fixture page of one of the sites, with an address on that site for it.
struct SitePage {
    const Site& site;
    std::string path;
    std::string page;
    std::string base;
};

class PageStep : public TempFolderTest {
  protected:
    // Every fixture page of each site, the sites in their order.
    static std::vector<SitePage> site_pages() {
        std::vector<SitePage> pages;
        for (const Site& site : SITES) {
            const std::string host(site.marker.substr(0, site.marker.size() - 1));
            for (const auto& entry :
                 std::filesystem::recursive_directory_iterator(CLIP2MD_SITE_FIXTURES)) {
                const std::string path = entry.path().generic_string();
                if (entry.is_regular_file() && path.find(host + "/") != std::string::npos) {
                    pages.push_back({site, path, read_file(entry.path()),
                                     "https://www." + host + "/u/p/1.html"});
                }
            }
        }
        return pages;
    }
};

// A saved CSDN page, with scripts, a recommendation box and links around the article: the
// title's punctuation and spaces go, the link texts and the <article> element itself stay, and
// <br> keeps the lines of code and paragraphs apart.
TEST_F(PageStep, TurnsACsdnPageIntoTheArticleFile) {
    const Site& csdn = site_of("csdn.net/");
    const std::string page = read_file(CLIP2MD_CORE_FIXTURES "/csdn_article.html");
    ASSERT_FALSE(page.empty());

    const Article article = extract_article(page, {.content_type = "text/html; charset=utf-8",
                                                   .title_selector = csdn.ccs_head,
                                                   .body_selector = csdn.css_text});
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
    const Article article = extract_article(page, site_request(cnblogs));
    EXPECT_EQ(article.title, "博客园标题");
    EXPECT_EQ(article.markdown, "\n正文\n");
}

TEST_F(PageStep, SurvivesBytesThatAreNotUtf8) {
    const std::string page =
        "<h1 class=\"title\">T\xFF</h1><div class=\"post-content\"><p>a\xC0\xAF b</p></div>";
    const Article article = extract_article(
        page, {.content_type = "", .title_selector = ".title", .body_selector = ".post-content"});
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
        extract_article(std::string(c.page), {.content_type = "text/html",
                                              .title_selector = ".title",
                                              .body_selector = ".post-content"});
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

// The faithful converter is handed the same answer's events in the pass over the page: its
// result is what it writes from the body element's HTML, which the page selection gives anyway,
// without the title's element where the body holds it (WeChat's does).
TEST_F(PageStep, FaithfulBodyIsTheBodyElementsMarkdownOnEachSitesPage) {
    const std::vector<SitePage> pages = site_pages();
    for (const auto& [site, path, page, base] : pages) {
        SCOPED_TRACE(path);
        const quorvel::GfmOptions options{.base_url = base, .image_address = {}};
        const Article plain = extract_article(page, site_request(site));
        const Article faithful = extract_article(page, site_request(site, {.gfm = options}));
        const std::string decoded = decode_page(page, "text/html");
        std::optional<std::string> body = select_first(decoded, site.css_text);
        const std::optional<std::string> title_element = select_first(decoded, site.ccs_head);
        ASSERT_TRUE(body && title_element);
        if (const std::size_t at = body->find(*title_element); at != std::string::npos) {
            body->erase(at, title_element->size());
        }
        EXPECT_EQ(faithful.markdown, "\n\n" + quorvel::to_gfm(*body, options));
        EXPECT_EQ(faithful.heading, plain.heading);
        EXPECT_EQ(faithful.title, plain.title);
    }
    EXPECT_EQ(pages.size(), SITES.size());
}

struct BylineCase {
    std::string_view name;
    std::string byline;  // what WeChat's #meta_content holds
    std::optional<std::string_view> author;
};

class WeChatBylines : public testing::TestWithParam<BylineCase> {};

// The author is the byline's author element, or its bare span on older pages, never the "原创"
// badge that opens the byline of an original article; under the faithful converter the title
// and the byline, which the body area holds, are the heading's and the front matter's alone.
TEST_P(WeChatBylines, GiveTheAuthorAndStayOutOfTheFaithfulBody) {
    const BylineCase& c = GetParam();
    const Site& site = site_of("weixin.qq.com/");
    const std::string page =
        "<div class=rich_media_area_primary><h1 class=rich_media_title>\n  标题\n</h1>"
        "<div id=meta_content class=rich_media_meta_list>" +
        c.byline + "</div><div id=js_content><p>正文</p></div></div>";
    const std::string_view details[] = {site.author, site.published};
    ArticleRequest request = site_request(site);
    request.text_selectors = details;
    request.byline = site.byline;
    const Article plain = extract_article(page, request);
    ASSERT_EQ(plain.texts.size(), 2U);
    EXPECT_EQ(plain.texts[0], c.author);
    // The default body keeps all it has always kept, the title too.
    EXPECT_EQ(plain.markdown, extract_article(page, site_request(site)).markdown);
    EXPECT_NE(plain.markdown.find("标题"), std::string::npos) << plain.markdown;

    request.conversion.gfm = quorvel::GfmOptions{};
    const Article faithful = extract_article(page, request);
    EXPECT_EQ(faithful.markdown, "\n\n正文\n");
    EXPECT_EQ(faithful.texts, plain.texts);
    EXPECT_EQ(faithful.heading, "\n  标题\n");
}

const std::string BADGE =
    "<span id=copyright_logo class='rich_media_meta rich_media_meta_text'>原创</span>";
const std::string ACCOUNT =
    "<span id=profileBt class='rich_media_meta rich_media_meta_nickname'><a id=js_name>公众号</a>"
    "</span><em id=publish_time class='rich_media_meta rich_media_meta_text'>2021-02-19</em>";

INSTANTIATE_TEST_SUITE_P(
    Cases, WeChatBylines,
    testing::Values(
        BylineCase{"AuthorElement",
                   BADGE +
                       "<span class='rich_media_meta rich_media_meta_text'>\n  <span "
                       "id=js_author_name>王芳</span>\n</span>" +
                       ACCOUNT,
                   "王芳"},
        BylineCase{
            "BareSpanAfterTheBadge",
            BADGE + "<span class='rich_media_meta rich_media_meta_text'>小明</span>" + ACCOUNT,
            "小明"},
        BylineCase{"BareSpanWithoutBadge",
                   "<span class='rich_media_meta rich_media_meta_text'>小明</span>" + ACCOUNT,
                   "小明"},
        BylineCase{"BlankAuthorElement",
                   BADGE +
                       "<span class='rich_media_meta rich_media_meta_text'><span "
                       "id=js_author_name> </span></span>" +
                       ACCOUNT,
                   std::nullopt},
        BylineCase{"BadgeAndAccountOnly", BADGE + ACCOUNT, std::nullopt}),
    [](const testing::TestParamInfo<BylineCase>& info) { return std::string(info.param.name); });

// An address as the image copies in the next test name it: https and http images only, as
// those are the ones fetched.
std::optional<std::string> copy_of(std::string_view address) {
    const std::string fetched = fetchable_address(address);
    if (fetched.starts_with("https://") || fetched.starts_with("http://")) {
        return "copies/" + relative_reference(fetched);
    }
    return std::nullopt;
}

// With a visit, the body's events are kept from the one pass over the page and written after
// the visit: what the visit finds in them (which images have copies) reaches the writer, and the
// Markdown is what the body streamed straight to the writer gives with the same copies.
TEST_F(PageStep, VisitedFaithfulBodyIsTheStreamedBodyWithTheImagesFoundInIt) {
    const std::vector<SitePage> pages = site_pages();
    bool any_copy_written = false;
    for (const auto& [site, path, page, base] : pages) {
        SCOPED_TRACE(path);
        const quorvel::GfmOptions streamed_options{.base_url = base, .image_address = copy_of};
        const Article streamed =
            extract_article(page, site_request(site, {.gfm = streamed_options}));

        std::set<std::string> copied;
        std::vector<std::string> visited_titles;
        const RecordedBodyVisit find_images = [&](std::string_view title,
                                                  const quorvel::EventRecording& body) {
            visited_titles.emplace_back(title);
            body.for_each_start("img", [&](std::span<const quorvel::HtmlAttribute> image) {
                if (const std::optional<std::string> address = image_request_address(image, base)) {
                    copied.insert(*address);
                }
            });
        };
        const quorvel::GfmOptions visited_options{
            .base_url = base,
            .image_address = [&copied](std::string_view address) -> std::optional<std::string> {
                if (!copied.contains(fetchable_address(address))) {
                    return std::nullopt;
                }
                return copy_of(address);
            }};
        const Article visited = extract_article(
            page, site_request(site, {.gfm = visited_options, .visit_body = find_images}));

        EXPECT_EQ(visited.markdown, streamed.markdown);
        EXPECT_EQ(visited_titles, std::vector<std::string>{streamed.title});
        EXPECT_EQ(visited.title, streamed.title);
        any_copy_written =
            any_copy_written ||
            (!copied.empty() && visited.markdown.find("](copies/") != std::string::npos);
    }
    EXPECT_EQ(pages.size(), SITES.size());
    EXPECT_TRUE(any_copy_written);
}

// The default mode's body, kept for a visit and written after it, is the body streamed through
// the clean-up to the writer; pointed at copies, the images the visit was told of name them.
TEST_F(PageStep, VisitedDefaultBodyIsTheStreamedBodyWithItsImagesPointed) {
    const std::vector<SitePage> pages = site_pages();
    bool any_image = false;
    for (const auto& [site, path, page, base] : pages) {
        SCOPED_TRACE(path);
        const Article streamed = extract_article(page, site_request(site));
        std::vector<std::string> visited;
        const RecordedBodyVisit find_images = [&](std::string_view,
                                                  const quorvel::EventRecording& body) {
            visited = cleaned_body_image_addresses(body, base);
        };
        const Article unpointed =
            extract_article(page, site_request(site, {.visit_body = find_images}));
        EXPECT_EQ(unpointed.markdown, streamed.markdown);

        std::vector<std::string> pointed;
        const ImagePointing to_copies{base, [&](std::string_view address) {
                                          pointed.emplace_back(address);
                                          return *copy_of(address);
                                      }};
        const Article copies = extract_article(
            page, site_request(site, {.visit_body = find_images, .point_images = to_copies}));
        EXPECT_EQ(pointed, visited);
        // Where the converter keeps an image (it drops some, in figures), it names the copy.
        for (const std::string& address : visited) {
            if (streamed.markdown.find(address) != std::string::npos) {
                any_image = true;
                EXPECT_NE(copies.markdown.find(*copy_of(address)), std::string::npos) << address;
                EXPECT_EQ(copies.markdown.find(address), std::string::npos) << address;
            }
        }
    }
    EXPECT_TRUE(any_image);
}

struct FaithfulCase {
    std::string_view body;
    std::string_view markdown;
};

class FaithfulBodies : public testing::TestWithParam<FaithfulCase> {};

// What the faithful mode does that the default one does not, on the app's side: relative
// addresses resolved against the page's address, no clean-up of links, and a body that stays
// apart from the title line.
TEST_P(FaithfulBodies, FollowThePagesAddressAndStandApartFromTheTitle) {
    const FaithfulCase& c = GetParam();
    const std::string page = "<h1 class=title>T</h1><div class=post-content>" +
                             std::string(c.body) + "</div>" +
                             "<div class=post-content><p>second</p></div><p>after</p>";
    const std::string_view details[] = {".title", ".missing"};
    const Article article = extract_article(
        page,
        {.content_type = "text/html",
         .title_selector = ".title",
         .body_selector = ".post-content",
         .text_selectors = details,
         .conversion = {.gfm = quorvel::GfmOptions{.base_url = "https://h.example/a/b/c.html?q=1",
                                                   .image_address = {}}}});
    EXPECT_EQ(article.markdown, c.markdown);
    EXPECT_EQ(article.heading, "T");
    EXPECT_EQ(article.texts, (std::vector<std::optional<std::string>>{"T", std::nullopt}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaithfulBodies,
    testing::Values(
        FaithfulCase{"<p>see <a href=\"../x.html\">x</a> and <img src=\"/i.png\" alt=\"i\"></p>",
                     "\n\nsee [x](https://h.example/a/x.html) and ![i](https://h.example/i.png)\n"},
        FaithfulCase{"<p><a href=\"#s\">s</a><a href=\"?p=2\">n</a></p>",
                     "\n\n[s](https://h.example/a/b/c.html?q=1#s)"
                     "[n](https://h.example/a/b/c.html?p=2)\n"},
        // Lines that the table-driven converter's clean-up would join or break stay as written.
        FaithfulCase{"<pre><code class=\"language-cpp\">a &lt; b\n</code></pre><p>x<br>y</p>",
                     "\n\n```cpp\na < b\n```\n\nx\\\ny\n"},
        // A body with nothing to write leaves the title line alone in the file.
        FaithfulCase{"<script>x()</script>", "\n"},
        // The title came from before the body: an element of its selector inside is the body's.
        FaithfulCase{"<h2 class=title>part</h2><p>x</p>", "\n\n## part\n\nx\n"}));

// A body that holds the title's element leaves it out under the faithful converter, and keeps
// the rest, another element of the title's selector after it too.
TEST(RepeatedTitle, IsLeftOutOfTheFaithfulBodyOnly) {
    const std::string page =
        "<div class=post-content><h1 class=title>标题</h1><p>x</p><h2 class=title>y</h2></div>";
    const ArticleRequest request{
        .content_type = "text/html", .title_selector = ".title", .body_selector = ".post-content"};
    const Article plain = extract_article(page, request);
    ArticleRequest faithful_request = request;
    faithful_request.conversion.gfm = quorvel::GfmOptions{};
    const Article faithful = extract_article(page, faithful_request);
    EXPECT_EQ(faithful.heading, "标题");
    EXPECT_EQ(faithful.markdown, "\n\nx\n\n## y\n");
    EXPECT_NE(plain.markdown.find("标题"), std::string::npos) << plain.markdown;
}

TEST_P(MissingPart, IsReportedAsSuchInTheFaithfulModeToo) {
    const MissingCase& c = GetParam();
    try {
        extract_article(std::string(c.page), {.content_type = "text/html",
                                              .title_selector = ".title",
                                              .body_selector = ".post-content",
                                              .conversion = {.gfm = quorvel::GfmOptions{}}});
        ADD_FAILURE() << "found an article in " << c.page;
    } catch (const ArticleError& error) {
        EXPECT_EQ(error.failure(), c.failure);
    }
}

}  // namespace
}  // namespace clip2md
