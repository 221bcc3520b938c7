#include "run/address.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clip2md {
namespace {

struct AddressCase {
    std::string_view text;
    std::string_view marker;
    std::string_view expected;
};

class AddressExtraction : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressExtraction, TakesTheAddressOutOfTheText) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(extract_address(c.text, c.marker), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressExtraction,
    testing::Values(
        // A bare address stays as it is.
        AddressCase{"https://blog.csdn.net/u/article/details/1", "csdn.net/",
                    "https://blog.csdn.net/u/article/details/1"},
        AddressCase{"http://www.bbsmax.com/A/abc/", "bbsmax.com/", "http://www.bbsmax.com/A/abc/"},
        AddressCase{"https://mp.weixin.qq.com/s?__biz=MzA&mid=2&idx=1&sn=ab#rd", "weixin.qq.com/",
                    "https://mp.weixin.qq.com/s?__biz=MzA&mid=2&idx=1&sn=ab#rd"},
        // In a sentence, with white space (also the ideographic space) and line breaks.
        AddressCase{"看看这篇 https://www.cnblogs.com/u/p/1.html 不错", "cnblogs.com/",
                    "https://www.cnblogs.com/u/p/1.html"},
        AddressCase{"标题\u3000https://zhuanlan.zhihu.com/p/42\u3000作者", "zhuanlan.zhihu.com/",
                    "https://zhuanlan.zhihu.com/p/42"},
        AddressCase{"line one\r\nhttps://blog.csdn.net/u/article/details/7\r\nline three",
                    "csdn.net/", "https://blog.csdn.net/u/article/details/7"},
        // Full-width punctuation right against the address.
        AddressCase{"链接：https://www.cnblogs.com/u/p/1.html，请查收。", "cnblogs.com/",
                    "https://www.cnblogs.com/u/p/1.html"},
        AddressCase{"（https://zhuanlan.zhihu.com/p/42）", "zhuanlan.zhihu.com/",
                    "https://zhuanlan.zhihu.com/p/42"},
        AddressCase{"“https://mp.weixin.qq.com/s/AbC”", "weixin.qq.com/",
                    "https://mp.weixin.qq.com/s/AbC"},
        // ASCII sentence punctuation and brackets.
        AddressCase{"See (https://blog.csdn.net/u/article/details/1).", "csdn.net/",
                    "https://blog.csdn.net/u/article/details/1"},
        AddressCase{"<https://www.bbsmax.com/A/x/>", "bbsmax.com/", "https://www.bbsmax.com/A/x/"},
        AddressCase{"\"https://www.bbsmax.com/A/x/\",", "bbsmax.com/",
                    "https://www.bbsmax.com/A/x/"},
        // Several schemes: the last one before the marker starts the address.
        AddressCase{"https://link.example/jump?to=https://zhuanlan.zhihu.com/p/9",
                    "zhuanlan.zhihu.com/", "https://zhuanlan.zhihu.com/p/9"},
        AddressCase{"http://a.example/ and https://www.cnblogs.com/u/p/2.html", "cnblogs.com/",
                    "https://www.cnblogs.com/u/p/2.html"},
        // A scheme after the marker does not move the start.
        AddressCase{"https://blog.csdn.net/u?from=https://x.example/", "csdn.net/",
                    "https://blog.csdn.net/u?from=https://x.example/"},
        // No scheme: the run from its first letter or digit.
        AddressCase{"请打开 blog.csdn.net/u/article/details/3 看看", "csdn.net/",
                    "blog.csdn.net/u/article/details/3"},
        AddressCase{"(www.cnblogs.com/u/p/5.html)", "cnblogs.com/", "www.cnblogs.com/u/p/5.html"},
        // The first occurrence of the marker decides.
        AddressCase{"https://blog.csdn.net/a/1 https://blog.csdn.net/b/2", "csdn.net/",
                    "https://blog.csdn.net/a/1"},
        // Punctuation inside the address stays; only trailing punctuation goes.
        AddressCase{"https://www.cnblogs.com/u/p/1.html?a=1;b=2.", "cnblogs.com/",
                    "https://www.cnblogs.com/u/p/1.html?a=1;b=2"}));

TEST(AddressExtraction, ATextWithoutTheMarkerComesBackWhole) {
    EXPECT_EQ(extract_address("no address here ", "csdn.net/"), "no address here ");
}

struct AddressesCase {
    std::string_view text;
    std::vector<std::string> expected;
};

class EveryAddressExtraction : public testing::TestWithParam<AddressesCase> {};

TEST_P(EveryAddressExtraction, TakesEachAddressOutInOrder) {
    constexpr std::string_view MARKERS[] = {"csdn.net/", "cnblogs.com/", "zhuanlan.zhihu.com/"};
    EXPECT_EQ(extract_addresses(GetParam().text, MARKERS), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryAddressExtraction,
    testing::Values(
        AddressesCase{"", {}}, AddressesCase{"没有网址", {}},
        // One address: as extract_address() takes it.
        AddressesCase{"看看 https://www.cnblogs.com/u/p/1.html。",
                      {"https://www.cnblogs.com/u/p/1.html"}},
        // Several, of one site or of several, in the order of the text.
        AddressesCase{"https://blog.csdn.net/a/1 和 https://www.cnblogs.com/u/p/2.html，"
                      "还有 zhuanlan.zhihu.com/p/3",
                      {"https://blog.csdn.net/a/1", "https://www.cnblogs.com/u/p/2.html",
                       "zhuanlan.zhihu.com/p/3"}},
        AddressesCase{"https://blog.csdn.net/a/1\nhttps://blog.csdn.net/b/2\n",
                      {"https://blog.csdn.net/a/1", "https://blog.csdn.net/b/2"}},
        // Written one against the other, a scheme starts the next address.
        AddressesCase{"https://blog.csdn.net/a/1,https://www.cnblogs.com/u/p/2.html",
                      {"https://blog.csdn.net/a/1", "https://www.cnblogs.com/u/p/2.html"}},
        // A second marker inside an address is part of it, not another address.
        AddressesCase{"https://www.cnblogs.com/u/p/1.html?from=blog.csdn.net/x",
                      {"https://www.cnblogs.com/u/p/1.html?from=blog.csdn.net/x"}},
        // An address never reaches back into the one before it.
        AddressesCase{"blog.csdn.net/a/1 www.cnblogs.com/u/p/2.html",
                      {"blog.csdn.net/a/1", "www.cnblogs.com/u/p/2.html"}}));

TEST(WebAddress, IsTheFirstHttpOrHttpsAddressInTheText) {
    // (text, the address taken out of it)
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://juejin.cn/post/7", "https://juejin.cn/post/7"},
        {"推荐：http://example.org/a?b=1&c=2#d。", "http://example.org/a?b=1&c=2#d"},
        {"see (https://a.example/x), then http://b.example/", "https://a.example/x"},
        {"http://first.example/ https://second.example/", "http://first.example/"},
        // What stands right before the scheme is no part of the address.
        {"链接:https://a.example/p", "https://a.example/p"},
        {"<https://a.example/p>", "https://a.example/p"},
    };
    for (const auto& [text, address] : cases) {
        EXPECT_EQ(extract_web_address(text), std::optional<std::string>(address)) << text;
    }
}

TEST(WebAddress, IsNothingWithoutAScheme) {
    for (const std::string_view text : {"", "juejin.cn/post/7", "ftp://a.example/", "你好"}) {
        EXPECT_EQ(extract_web_address(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace clip2md
