/*
 * Feeds whole response bodies to looks_like_verification and compares its verdict with the
 * expected one, as one named test per body. Several bodies come in near pairs, so that a fragment
 * alone must not decide: an error code inside JSON against the same code in HTML, both halves of a
 * phrase against one half, a cookie script that reloads against one that does not.
 */
#include "page/verification_page.hpp"

#include <gtest/gtest.h>

#include <string>

namespace clip2md {
namespace {

// The name becomes part of the test's own name, so it must be unique in the list and hold only
// letters, digits and underscores.
struct AnswerCase {
    std::string name;
    std::string answer;
    bool verification;
};

class VerificationShape : public testing::TestWithParam<AnswerCase> {};

TEST_P(VerificationShape, IsToldByTheWholeAnswer) {
    EXPECT_EQ(looks_like_verification(GetParam().answer), GetParam().verification);
}

// The longer_number case holds 403620, which begins with 40362, so matching only the leading
// digits would fail it.
INSTANTIATE_TEST_SUITE_P(
    Answers, VerificationShape,
    testing::Values(
        AnswerCase{"zhihu_40362",
                   R"({"error":{"message":"您当前请求存在异常，暂时限制本次访问。","code":40362}})",
                   true},
        AnswerCase{"zhihu_40352_spaced",
                   "\n{ \"error\": {\"need_login\": false, \"code\" : 40352, \"redirect\": "
                   "\"https://www.zhihu.com/account/unhuman?type=S6E3V1\"}}",
                   true},
        AnswerCase{"other_zhihu_code", R"({"error":{"code":10003,"message":"请求参数异常"}})",
                   false},
        AnswerCase{"longer_number", R"({"error":{"code":403620}})", false},
        AnswerCase{"code_outside_json", R"(<p>"error" "code":40362</p>)", false},
        AnswerCase{"wechat_check",
                   "<html><head><title>环境异常</title></head><body><p>当前环境异常，"
                   "完成验证后即可继续访问。</p><a>去验证</a></body></html>",
                   true},
        AnswerCase{"wechat_phrase_half", "<p>当前环境异常</p>", false},
        AnswerCase{"cookie_challenge",
                   "<html><script>var arg1='3E40';document.cookie='acw_sc__v2='+arg1;"
                   "document.location.reload();</script></html>",
                   true},
        AnswerCase{"script_without_reload", "<script>document.cookie='a=1';</script>", false},
        // A long page that happens to set a cookie and reload is an article page.
        AnswerCase{"long_page_with_cookie_script",
                   "<script>document.cookie='a=1';location.reload()</script>" +
                       std::string(40 * 1024, 'x'),
                   false},
        AnswerCase{"empty", "", false}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

}  // namespace
}  // namespace clip2md
