#include "images/body_images.hpp"

#include <gtest/gtest.h>
#include <quorvel/quorvel.hpp>

namespace clip2md {
namespace {

constexpr std::string_view PAGE = "https://blog.example.cn/user/article/details/42?from=x#top";

struct ImageCase {
    std::string_view body;
    std::vector<std::string> addresses;  // as fetched
    std::string_view rewritten;          // each image's src set to "S" and its index
};

class BodyImages : public testing::TestWithParam<ImageCase> {};

TEST_P(BodyImages, FindsTheAddressAndSetsTheSourceLeavingTheRestAlone) {
    const std::vector<BodyImage> images = find_body_images(GetParam().body, PAGE);
    std::vector<std::string> addresses;
    std::vector<std::string> sources;
    for (const BodyImage& image : images) {
        addresses.push_back(image.address);
        sources.push_back("S" + std::to_string(sources.size()));
    }
    EXPECT_EQ(addresses, GetParam().addresses);
    EXPECT_EQ(with_image_sources(GetParam().body, images, sources), GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, BodyImages,
    testing::Values(
        ImageCase{"<p>a<img src=\"http://img.example.com/a.png\" alt=\"x\">b</p>",
                  {"http://img.example.com/a.png"},
                  "<p>a<img src=\"S0\" alt=\"x\">b</p>"},
        // Relative addresses resolve against the page, without its query and fragment.
        ImageCase{
            "<img src=\"../pic/a.png\"><img src=\"/b.png\"><img src=\"c.png?w=1\">",
            {"https://blog.example.cn/user/article/pic/a.png", "https://blog.example.cn/b.png",
             "https://blog.example.cn/user/article/details/c.png?w=1"},
            "<img src=\"S0\"><img src=\"S1\"><img src=\"S2\">"},
        // A protocol-relative address takes the page's scheme.
        ImageCase{"<img src=\"//cdn.example.com/x.jpg\">",
                  {"https://cdn.example.com/x.jpg"},
                  "<img src=\"S0\">"},
        // The entities of the serialised value are decoded; the fragment never reaches the
        // server.
        ImageCase{"<img src=\"http://h/a.png?x=1&amp;y=2#frag\" title=\"t\">",
                  {"http://h/a.png?x=1&y=2"},
                  "<img src=\"S0\" title=\"t\">"},
        // What a request cannot hold is encoded; what is encoded stays so.
        ImageCase{"<img data-src=\"http://h/图 1.png\"><img src=\"http://h/%E5%9B%BE%201.png\">",
                  {"http://h/%E5%9B%BE%201.png", "http://h/%E5%9B%BE%201.png"},
                  "<img src=\"S0\" data-src=\"http://h/图 1.png\"><img src=\"S1\">"},
        ImageCase{"<img data-src='http://h/a\"b.png'>",
                  {"http://h/a%22b.png"},
                  "<img src=\"S0\" data-src='http://h/a\"b.png'>"}));

INSTANTIATE_TEST_SUITE_P(
    LazyImages, BodyImages,
    testing::Values(
        // WeChat: the real address in data-src, inline data in src.
        ImageCase{"<img class=\"rich\" data-src=\"https://mmbiz.qpic.cn/a/640\" "
                  "src=\"data:image/svg+xml,%3Csvg%3E\" data-type=\"png\">",
                  {"https://mmbiz.qpic.cn/a/640"},
                  "<img class=\"rich\" data-src=\"https://mmbiz.qpic.cn/a/640\" src=\"S0\" "
                  "data-type=\"png\">"},
        // Zhihu: data-original or data-actualsrc, with no src or a placeholder in it.
        ImageCase{"<img data-original=\"https://pic1.zhimg.com/v2-1.jpg\">",
                  {"https://pic1.zhimg.com/v2-1.jpg"},
                  "<img src=\"S0\" data-original=\"https://pic1.zhimg.com/v2-1.jpg\">"},
        ImageCase{"<img src=\"https://h/static/placeholder.png\" "
                  "data-actualsrc=\"https://pic2.zhimg.com/v2-2.jpg\">",
                  {"https://pic2.zhimg.com/v2-2.jpg"},
                  "<img src=\"S0\" data-actualsrc=\"https://pic2.zhimg.com/v2-2.jpg\">"},
        ImageCase{"<img src=\"/img/blank.gif\" data-src=\"/real.png\">",
                  {"https://blog.example.cn/real.png"},
                  "<img src=\"S0\" data-src=\"/real.png\">"},
        // An empty src counts as missing.
        ImageCase{"<img src=\"\" data-src=\"http://h/x.png\">",
                  {"http://h/x.png"},
                  "<img src=\"S0\" data-src=\"http://h/x.png\">"},
        // With no lazy attribute, a src that only looks like a placeholder is the image.
        ImageCase{
            "<img src=\"http://h/lazyload.png\">", {"http://h/lazyload.png"}, "<img src=\"S0\">"},
        // A lazy attribute naming another image wins over a src that looks real: it is the
        // image the page's script shows ("loading.gif", a small preview).
        ImageCase{"<img src=\"http://h/real.png\" data-src=\"http://h/other.png\">",
                  {"http://h/other.png"},
                  "<img src=\"S0\" data-src=\"http://h/other.png\">"}));

INSTANTIATE_TEST_SUITE_P(
    NotFetched, BodyImages,
    testing::Values(
        // Inline data and other schemes stay as they are.
        ImageCase{"<img src=\"data:image/png;base64,AAAA\">",
                  {},
                  "<img src=\"data:image/png;base64,AAAA\">"},
        ImageCase{"<img src=\"ftp://h/a.png\"><img alt=\"none\">",
                  {},
                  "<img src=\"ftp://h/a.png\"><img alt=\"none\">"},
        // What only looks like an image, in a comment, a script or an attribute value.
        ImageCase{"<!-- <img src=\"http://h/c.png\"> --><script>x='<img src=\"http://h/s.png\">'"
                  "</script><p title=\"<img src='http://h/t.png'>\">t</p>",
                  {},
                  "<!-- <img src=\"http://h/c.png\"> --><script>x='<img src=\"http://h/s.png\">'"
                  "</script><p title=\"<img src='http://h/t.png'>\">t</p>"},
        // Other tags whose names begin with "img".
        ImageCase{
            "<imgx src=\"http://h/a.png\"></imgx>", {}, "<imgx src=\"http://h/a.png\"></imgx>"}));

TEST(ImageSources, AreWrittenEscapedAsTheSerialisedBodyWritesValues) {
    const std::string body = "<p><img src=\"x\"></p>";
    const std::vector<BodyImage> images = find_body_images(body, "http://h/");
    ASSERT_EQ(images.size(), 1u);
    const std::vector<std::string> sources = {"http://h/a?b=1&c=\"2\""};
    EXPECT_EQ(with_image_sources(body, images, sources),
              "<p><img src=\"http://h/a?b=1&amp;c=&quot;2&quot;\"></p>");
}

TEST(ImageSources, SurviveTheConverterSoTheSavedFilePointsAtThem) {
    const std::string body = "<p>图<img data-src=\"http://h/a.png\" src=\"data:,\"></p>";
    const std::vector<BodyImage> images = find_body_images(body, "http://h/");
    const std::vector<std::string> sources = {relative_reference("中文 标题.assets/ab.png")};
    EXPECT_EQ(quorvel::to_markdown(with_image_sources(body, images, sources)),
              "\n图<img data-src=\"http://h/a.png\" "
              "src=\"%E4%B8%AD%E6%96%87%20%E6%A0%87%E9%A2%98.assets/ab.png\">\n");
}

struct ReferenceCase {
    std::string_view path;
    std::string_view reference;
};

class RelativeReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(RelativeReference, EncodesAllButUnreservedCharactersAndSlashes) {
    EXPECT_EQ(relative_reference(GetParam().path), GetParam().reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RelativeReference,
    testing::Values(ReferenceCase{"Abc-1_2.x~.assets/0f.png", "Abc-1_2.x~.assets/0f.png"},
                    ReferenceCase{"汉字.assets/a.jpg", "%E6%B1%89%E5%AD%97.assets/a.jpg"},
                    // Nothing may read as a query, a fragment, an escape or a scheme.
                    ReferenceCase{"a b#c%d?e:f.assets/x.png", "a%20b%23c%25d%3Fe%3Af.assets/x.png"},
                    ReferenceCase{"^x&y\"'<>.assets/z.gif", "%5Ex%26y%22%27%3C%3E.assets/z.gif"}));

}  // namespace
}  // namespace clip2md
