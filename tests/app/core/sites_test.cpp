#include "page/sites.hpp"

#include <gtest/gtest.h>

namespace clip2md {
namespace {

struct SiteCase {
    std::string_view text;
    std::string_view expected_marker;  // "" when no site should be chosen
};

class SiteChoice : public testing::TestWithParam<SiteCase> {};

TEST_P(SiteChoice, TakesTheFirstRowWhoseMarkerOccurs) {
    const SiteCase& c = GetParam();
    const Site* site = find_site(c.text);
    if (c.expected_marker.empty()) {
        EXPECT_EQ(site, nullptr);
    } else {
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->marker, c.expected_marker);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SiteChoice,
    testing::Values(
        SiteCase{"https://blog.csdn.net/someone/article/details/123456", "csdn.net/"},
        SiteCase{"https://www.bbsmax.com/A/ke5jxGmLdr/", "bbsmax.com/"},
        SiteCase{"https://www.cnblogs.com/someone/p/1234567.html", "cnblogs.com/"},
        SiteCase{"https://zhuanlan.zhihu.com/p/123456789", "zhuanlan.zhihu.com/"},
        SiteCase{"https://mp.weixin.qq.com/s/AbCdEf-12_3", "weixin.qq.com/"},
        // Anywhere in the text, also inside a sentence over several lines.
        SiteCase{"推荐一篇：\nhttps://zhuanlan.zhihu.com/p/1 值得一看", "zhuanlan.zhihu.com/"},
        // Two markers: the earlier row wins, wherever the markers stand in the text.
        SiteCase{"https://mp.weixin.qq.com/s/x 转自 https://blog.csdn.net/u/article/details/1",
                 "csdn.net/"},
        SiteCase{"https://www.cnblogs.com/u/p/1.html?from=www.bbsmax.com/", "bbsmax.com/"}));

INSTANTIATE_TEST_SUITE_P(
    NotArticles, SiteChoice,
    testing::Values(SiteCase{"", ""},
                    // Case-sensitive: a host written in capitals is not recognised.
                    SiteCase{"https://BLOG.CSDN.NET/u/article/details/1", ""},
                    SiteCase{"https://www.Cnblogs.com/u/p/1.html", ""},
                    // The slash is part of the marker.
                    SiteCase{"csdn.net", ""},
                    // Zhihu questions are not column articles.
                    SiteCase{"https://www.zhihu.com/question/1", ""},
                    SiteCase{"just some copied words", ""}));

}  // namespace
}  // namespace clip2md
