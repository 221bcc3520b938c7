#include "address.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace clip2md
