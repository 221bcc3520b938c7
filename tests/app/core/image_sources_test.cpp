// Pointing the images of a body elsewhere as its events go to the HTML writer.
#include "images/image_sources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "page/css_selector.hpp"
#include "page/html_writer.hpp"
#include "page/page_selection.hpp"

namespace clip2md {
namespace {

constexpr std::string_view PAGE = "https://blog.example.cn/user/article/details/42?from=x#top";

struct Pointed {
    std::vector<std::string> addresses;  // as fetched, in order
    std::string body;                    // each image's src set to "S" and its index
};

Pointed point_images(std::string_view fragment) {
    const CssSelector selectors[] = {parse_css_selector("body")};
    Pointed pointed;
    HtmlWriter writer(pointed.body);
    ImageSources images(&writer, std::string(PAGE), [&](std::string_view address) {
        pointed.addresses.emplace_back(address);
        return "S" + std::to_string(pointed.addresses.size() - 1);
    });
    select_on_page("<html><body>" + std::string(fragment) + "</body></html>", selectors,
                   ElementConsumer{0, images});
    return pointed;
}

struct ImageCase {
    std::string_view fragment;
    std::vector<std::string> addresses;
    std::string_view body;  // between <body> and </body>
};

class ImageSourcesFilter : public testing::TestWithParam<ImageCase> {};

TEST_P(ImageSourcesFilter, FindsTheAddressAndSetsTheSourceLeavingTheRestAlone) {
    const Pointed pointed = point_images(GetParam().fragment);
    EXPECT_EQ(pointed.addresses, GetParam().addresses);
    EXPECT_EQ(pointed.body, "<body>" + std::string(GetParam().body) + "</body>");
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ImageSourcesFilter,
    testing::Values(
        ImageCase{"<p>a<img src=\"http://img.example.com/a.png\" alt=x>b</p>",
                  {"http://img.example.com/a.png"},
                  "<p>a<img src=\"S0\" alt=\"x\">b</p>"},
        // Relative addresses resolve against the page, without its query and fragment.
        ImageCase{
            "<img src=../pic/a.png><img src=//cdn.example.com/x.jpg>",
            {"https://blog.example.cn/user/article/pic/a.png", "https://cdn.example.com/x.jpg"},
            "<img src=\"S0\"><img src=\"S1\">"},
        // The address is the one the written body holds: white space before it gone, what an
        // address cannot hold %-escaped, the fragment left out of the request.
        ImageCase{"<img src=\" http://h/a b$.png?x=1&amp;y=2#frag\" title=t>",
                  {"http://h/a%20b%24.png?x=1&y=2"},
                  "<img src=\"S0\" title=\"t\">"},
        // A lazy attribute names the image; a src is added first when there is none.
        ImageCase{"<img class=rich data-src=\"https://mmbiz.qpic.cn/a/640\" src=\"data:,\">",
                  {"https://mmbiz.qpic.cn/a/640"},
                  "<img class=\"rich\" data-src=\"https://mmbiz.qpic.cn/a/640\" src=\"S0\">"},
        ImageCase{"<img data-original=\"https://pic1.zhimg.com/v2-1.jpg\">",
                  {"https://pic1.zhimg.com/v2-1.jpg"},
                  "<img src=\"S0\" data-original=\"https://pic1.zhimg.com/v2-1.jpg\">"}));

INSTANTIATE_TEST_SUITE_P(
    NotPointed, ImageSourcesFilter,
    testing::Values(
        ImageCase{"<img src=\"data:image/png;base64,AAAA\"><img src=ftp://h/a.png><img alt=n>",
                  {},
                  "<img src=\"data:image/png;base64,AAAA\"><img src=\"ftp://h/a.png\">"
                  "<img alt=\"n\">"},
        // What only looks like an image, in a comment or a script.
        ImageCase{"<!-- <img src=http://h/c.png> --><script>x='<img src=http://h/s.png>'</script>",
                  {},
                  "<!-- <img src=http://h/c.png> --><script>x='<img src=http://h/s.png>'"
                  "</script>"},
        ImageCase{"<imgx src=http://h/a.png></imgx>", {}, "<imgx src=\"http://h/a.png\"></imgx>"}));

TEST(ImageSourcesFilter, WritesTheNewSourceAsAPlainValue) {
    const CssSelector selectors[] = {parse_css_selector("p")};
    std::string body;
    HtmlWriter writer(body);
    ImageSources images(&writer, "http://h/",
                        [](std::string_view) { return std::string("http://h/a?b=1&c=\"2\"$[3]"); });
    select_on_page("<p><img src=x></p>", selectors, ElementConsumer{0, images});
    EXPECT_EQ(body, "<p><img src=\"http://h/a?b=1&amp;c=&quot;2&quot;$[3]\"></p>");
}

}  // namespace
}  // namespace clip2md
