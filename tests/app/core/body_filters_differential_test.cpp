// The body's filters held against the clean-up and image sources they replace, which read the
// tags back from the body written as HTML: on the site fixtures, on random fragments, and on
// shapes that only a reader of the written text would treat differently, the body written
// through the filters must be the very bytes the old way gave, and the images the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "page/css_selector.hpp"
#include "page/sites.hpp"
#include "random_html.hpp"
#include "written_body_reference.hpp"

namespace clip2md {
namespace {

constexpr std::string_view PAGE_URL = "https://example.cn/a/b/page.html?q=1";

void expect_same(const std::string& page, const CssSelector& selector) {
    const testing_support::PointedBody old_way =
        testing_support::pointed_by_text(page, selector, PAGE_URL);
    const testing_support::PointedBody new_way =
        testing_support::pointed_by_filters(page, selector, PAGE_URL);
    EXPECT_EQ(new_way.html, old_way.html) << page;
    EXPECT_EQ(new_way.images, old_way.images) << page;
}

TEST(BodyFiltersDifferential, SiteFixturesWriteTheSameBody) {
    const std::filesystem::path sites = CLIP2MD_SITE_FIXTURES;
    std::size_t pages = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sites)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".html") {
            continue;
        }
        const std::string address =
            "https://" + entry.path().lexically_relative(sites).generic_string();
        const Site* site = find_site(address);
        ASSERT_NE(site, nullptr) << address;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string page{std::istreambuf_iterator<char>(file), {}};
        SCOPED_TRACE(address);
        expect_same(page, parse_css_selector(site->css_text));
        ++pages;
    }
    EXPECT_GT(pages, 0u) << "no fixture pages under " << sites;
}

TEST(BodyFiltersDifferential, RandomFragmentsWriteTheSameBody) {
    const CssSelector body = parse_css_selector("body");
    for (unsigned seed = 0; seed < 3000; ++seed) {
        std::mt19937 rng(seed);
        const std::string page = "<html><body>" + quorvel_test::random_html(rng) + "</body></html>";
        SCOPED_TRACE(seed);
        expect_same(page, body);
    }
}

// Markup whose written form a reader of tags takes apart in its own way.
constexpr std::string_view HIDDEN_SHAPES[] = {
    "<p>a<a href=x>b<br>c</a><br/>d</p>",
    "<ul><li><a></a></li><li><br></li><li></li></ul>",
    "<a:link>t</a:link><a-b>u</a-b><a1>v</a1><A_B>w</A_B>",
    "<br-x>c</br-x><br:y>d</br:y><brx>e</brx>",
    "<script-x><a>in</a><br><img src=http://h/in.png></script-x><a>out</a>",
    "<style-x><script>s='</style>'</script><a>t</a></style-x><a>u</a>",
    "<a><script-x></a>t<a>v</a>",
    "<b-x><script-x><a>in<b-x>c</br-x><script-x></t-x></script-x>out</b-x>",
    "<script-x><a><img src=\"http</script>x\"></a></script-x><a>out</a>",
    "<?x <a href=y>t</a><p>z</p>",
    "<script-x><!-- </script --><a>t</a>",
    "<img src=http://h/1.png><img-x src=http://h/2.png><img:y src=http://h/3.png>",
    "<img SRC=\" http://h/a b.png\" src=http://h/second.png>",
    "<img src data-src=http://h/lazy.png><img src=\"\" ismap data-src=//cdn/x.png>",
    "<img data-src=\"http://h/a&amp;b&lt;c&#39;d.png\" title='x\"y'>",
    "<img src=\"http://[::1]:8080/a$b[1].png\"><img src=\"http://h/%E5%9B%BE.png#f\">",
    "<img src=\"&{x}http://h/a.png\"><img src=\"<!--x-->http://h/b.png\">",
    "<p title=\"<!--<a>-->\"><a title='<br>'>x</a></p>",
    "<img src=http://h/x.png><br><img src=http://h/x.png>",
    "<?php echo 1 ?><p><a>x</a></p>",
    "<table><tr><td><a href=x>cell</a><br></td></tr></table><a>after",
};

TEST(BodyFiltersDifferential, HiddenShapesWriteTheSameBody) {
    const CssSelector body = parse_css_selector("body");
    for (const std::string_view shape : HIDDEN_SHAPES) {
        expect_same("<html><body>" + std::string(shape) + "</body></html>", body);
    }
}

}  // namespace
}  // namespace clip2md
