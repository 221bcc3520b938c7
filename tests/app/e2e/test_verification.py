"""Verification answers instead of the article (WeChat's environment check, Zhihu's 40362 and
40352 refusals, CSDN's script challenge): one line that says the site wants a verification and
what to do, and nothing written. An article that quotes such an answer is still saved."""

import json

from clip2md_run import FAILED
from e2e_case import E2ETestCase
from small_pages import bbsmax_body, bbsmax_title, page

VERIFICATION = FAILED + "网站要求验证"

# Built from what the sites are publicly seen to send.
WECHAT_CHECK = (
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>环境异常</title></head><body>"
    "<div class=\"weui-msg\"><div class=\"weui-msg__text-area\"><h2 class=\"weui-msg__title\">"
    "环境异常</h2><p class=\"weui-msg__desc\">当前环境异常，完成验证后即可继续访问。</p></div>"
    "<div class=\"weui-msg__opr-area\"><a class=\"weui-btn weui-btn_primary\" href=\"#\">去验证</a>"
    "</div></div></body></html>")
ZHIHU_40362 = json.dumps({"error": {
    "message": "您当前请求存在异常，暂时限制本次访问。如有疑问，您可以通过手机摇一摇或登录后私信"
               "知乎小管家反馈。", "code": 40362}}, ensure_ascii=False)
ZHIHU_40352 = json.dumps({"error": {
    "need_login": False, "redirect": "https://www.zhihu.com/account/unhuman?type=S6E3V1",
    "code": 40352, "message": "系统监测到您的网络环境存在异常，为保证您的正常访问，请点击下方验证"
                              "按钮进行验证。"}}, ensure_ascii=False)
CSDN_CHALLENGE = (
    "<html><script>\nvar arg1='3E40CF5F1B0B9A7A4C1E';\n"
    "function setCookie(name, value) { document.cookie = name + '=' + value + "
    "'; max-age=3600; path=/'; }\nsetCookie('acw_sc__v2', arg1.split('').reverse().join(''));\n"
    "document.location.reload();\n</script></html>")


class VerificationTest(E2ETestCase):
    def test_each_verification_answer_is_named_and_nothing_is_written(self):
        publish = self.world.publish
        cases = [
            ("WeChat", publish("mp.weixin.qq.com/s/verify.html", WECHAT_CHECK)),
            ("Zhihu 40362", publish("zhuanlan.zhihu.com/p/40362.json", ZHIHU_40362)),
            ("Zhihu 40352", publish("zhuanlan.zhihu.com/p/40352.json", ZHIHU_40352)),
            ("CSDN", publish("blog.csdn.net/u/article/details/challenge.html", CSDN_CHALLENGE)),
        ]
        for site, path in cases:
            with self.subTest(site=site):
                address = self.world.http_url(path)
                run = self.new_run(arguments=[address])
                result = run.run_to_end()
                self.assertEqual(result.returncode, 1)
                # A batch's line names the address first.
                self.assertTrue(result.stdout.startswith(f"{FAILED}{address}：网站要求验证"),
                                result.stdout)
                # The ways past it: cookies from the browser, or the page saved from it.
                self.assertIn("--cookies", result.stdout)
                self.assertIn("--page", result.stdout)
                self.assertEqual(result.stdout.count("\n"), 1, result.stdout)
                self.assertEqual(run.files(), {})

    def test_the_clipboard_loop_names_it_and_goes_on(self):
        run = self.new_run()
        path = self.world.publish("mp.weixin.qq.com/s/verify-loop.html", WECHAT_CHECK)
        output = run.start(self.world.http_url(path))
        self.assertTrue(output.startswith(VERIFICATION), output)
        self.assertEqual(run.files(), {})
        self.assertNextArticleIsSaved(run)

    def test_an_article_that_quotes_a_verification_answer_is_saved(self):
        quoted = (f"<p>微信会显示：当前环境异常，完成验证后即可继续访问。</p><p>{ZHIHU_40362}</p>"
                  "<p>document.cookie 与 location.reload() 的用法</p>")
        path = self.world.publish("www.bbsmax.com/A/quoting.html",
                                  page(bbsmax_title("验证页面"), bbsmax_body(quoted)))
        run = self.new_run(arguments=[self.world.http_url(path)])
        result = run.run_to_end()
        self.assertEqual((result.returncode, result.stdout), (0, self.saved_lines("验证页面.md")),
                         result.stderr)
        self.assertEqual(list(run.files()), ["验证页面.md"])
