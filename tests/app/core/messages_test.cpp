/*
 * Pins the Chinese texts shown when an article, an image or a folder fails, mostly against the
 * full literal string. Download and article failures share one shape: a fixed prefix, the address
 * if one is given, the cause, then a detail or an HTTP status in full-width parentheses, and a
 * closing line feed. Image causes have the same kind of parentheses but no line feed. Two tests
 * walk DOWNLOAD_FAILURES and collect the texts in a set, so that two causes with the same wording
 * are caught.
 */
#include "run/messages.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace clip2md {
namespace {

// The not-an-article message's first line, spelled out in bytes: the comma after "url" is
// U+FF0C (EF BC 8C), the other commas and the colon are ASCII.
constexpr std::string_view NOT_AN_ARTICLE_HEAD =
    "\xE4\xBD\xA0\xE7\x9A\x84\xE5\x89\xAA\xE5\x88\x87\xE6\x9D\xBF\xE4\xB8\x8D\xE6\x98\xAF"
    "\xE6\x96\x87\xE7\xAB\xA0\xE7\x9A\x84url\xEF\xBC\x8C\xE7\x9B\xAE\xE5\x89\x8D\xE6\x94\xAF"
    "\xE6\x8C\x81"
    "csdn,bbsmax,\xE5\x8D\x9A\xE5\xAE\xA2\xE5\x9B\xAD,:\xE4\xB8\x8B\xE9\x9D\xA2"
    "\xE6\x98\xAF\xE4\xBD\xA0\xE7\x9A\x84\xE5\x89\xAA\xE5\x88\x87\xE6\x9D\xBF\xE7\x9A\x84"
    "\xE5\x86\x85\xE5\xAE\xB9\n";

// Listed by hand, so the two loops below check just the causes named here; a new HttpFailure value
// is covered once it is added.
const platform::HttpFailure DOWNLOAD_FAILURES[] = {
    platform::HttpFailure::bad_address, platform::HttpFailure::unsupported_scheme,
    platform::HttpFailure::not_http,    platform::HttpFailure::header_too_large,
    platform::HttpFailure::connect,     platform::HttpFailure::tls,
    platform::HttpFailure::timeout,     platform::HttpFailure::too_many_redirects,
    platform::HttpFailure::too_large,   platform::HttpFailure::transfer,
};

TEST(NotAnArticleMessage, FollowsTheHeadWithTheClipboardTextExactlyAsRead) {
    // The head already ends its own line, so an empty clipboard leaves a blank second line.
    EXPECT_EQ(not_an_article_message(""), std::string(NOT_AN_ARTICLE_HEAD) + "\n");
    // Leading and trailing spaces and the CR LF inside the text survive; the message adds one line
    // feed of its own at the end.
    EXPECT_EQ(not_an_article_message("  two\r\nlines "),
              std::string(NOT_AN_ARTICLE_HEAD) + "  two\r\nlines \n");
}

TEST(FailureMessages, NameTheCauseAndTheDetailOnOneLine) {
    EXPECT_EQ(download_failed_message(platform::HttpFailure::tls, "certificate expired"),
              "获取文章失败：安全连接失败，网站的证书不受信任或握手出错（certificate expired）\n");
    // With an empty detail and status 200 there is nothing to add, so the parentheses are left out
    // too.
    EXPECT_EQ(article_failed_message(ArticleFailure::no_body, "", 200),
              "获取文章失败：网页中找不到文章正文\n");
    // An error page explains itself by its status.
    EXPECT_EQ(article_failed_message(ArticleFailure::no_title, "", 404),
              "获取文章失败：网页中找不到文章标题（网站返回了 HTTP 状态 404）\n");
    EXPECT_EQ(article_failed_message(ArticleFailure::write, "out/a.md: Permission denied", 200),
              "获取文章失败：无法保存文件（out/a.md: Permission denied）\n");
    EXPECT_EQ(unexpected_failure_message(""), "获取文章失败：出现意外错误\n");
    EXPECT_EQ(article_failed_message(ArticleFailure::read_page, "a.html: no such file", 200),
              "获取文章失败：无法读取保存的网页（a.html: no such file）\n");
}

// A batch's lines are read apart from the run: each names its article.
TEST(BatchMessages, NameTheAddressBeforeTheCauseAndTheFileSaved) {
    const std::string_view address = "https://www.cnblogs.com/u/p/1.html";
    EXPECT_EQ(download_failed_message(platform::HttpFailure::timeout, "", address),
              "获取文章失败：https://www.cnblogs.com/u/p/1.html：下载超时\n");
    // The address goes before the cause and the status after it, so both can stand in one line.
    EXPECT_EQ(article_failed_message(ArticleFailure::no_body, "", 500, address),
              "获取文章失败：https://www.cnblogs.com/u/p/1.html：网页中找不到文章正文"
              "（网站返回了 HTTP 状态 500）\n");
    // Only the start is compared; the words after the opening parenthesis can change without
    // failing here.
    EXPECT_TRUE(verification_required_message(address).starts_with(
        "获取文章失败：https://www.cnblogs.com/u/p/1.html：网站要求验证（"));
    EXPECT_EQ(article_saved_message("笔记/标题.md"), "已保存：笔记/标题.md\n");
    EXPECT_EQ(not_an_address_argument_message("你好"),
              "参数不是支持的网站的文章网址：你好"
              "（目前支持 CSDN、bbsmax、博客园、知乎专栏、微信公众号）\n");
}

// The status is named when it lies outside the 2xx range and the title or body is missing: 302 and
// 404 appear, 204 does not. For write and not_html even a 404 stays out.
TEST(FailureMessages, NameAFailedStatusOnlyForAMissingTitleOrBody) {
    struct Case {
        ArticleFailure failure;
        long status;
        bool names_status;
    };
    const Case cases[] = {
        {ArticleFailure::no_title, 404, true},  {ArticleFailure::no_body, 500, true},
        {ArticleFailure::no_title, 302, true},  {ArticleFailure::no_body, 204, false},
        {ArticleFailure::write, 404, false},    {ArticleFailure::write, 200, false},
        {ArticleFailure::not_html, 404, false},
    };
    for (const Case& c : cases) {
        const std::string message = article_failed_message(c.failure, "x", c.status);
        // The words are searched for together with the number, so the detail "x" cannot be
        // mistaken for a status.
        const std::string status_part = "网站返回了 HTTP 状态 " + std::to_string(c.status);
        EXPECT_EQ(message.find(status_part) != std::string::npos, c.names_status) << message;
    }
}

TEST(FailureMessages, DifferForEveryDownloadFailure) {
    std::set<std::string> seen;
    for (const platform::HttpFailure failure : DOWNLOAD_FAILURES) {
        const std::string message = download_failed_message(failure, "");
        EXPECT_TRUE(message.starts_with("获取文章失败：")) << message;
        EXPECT_TRUE(message.ends_with("\n")) << message;
        // The first line feed is also the last character, so the message is exactly one line.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_TRUE(seen.insert(message).second) << "said twice: " << message;
    }
}

TEST(ImageCauses, DifferForEveryDownloadFailureAndStayOnOneLine) {
    // The set starts with the three fixed causes, so a download cause that repeats one of them
    // fails as well.
    std::set<std::string> seen{std::string(IMAGE_NOT_HTTP), std::string(IMAGE_OVER_COUNT_LIMIT),
                               std::string(IMAGE_EMPTY)};
    for (const platform::HttpFailure failure : DOWNLOAD_FAILURES) {
        const std::string cause = image_download_cause(failure);
        EXPECT_EQ(cause.find('\n'), std::string::npos) << cause;
        EXPECT_TRUE(seen.insert(cause).second) << "said twice: " << cause;
    }
}

// A Content-Type is the server's text: shown short and without what would steer the console.
TEST(ImageCauses, ShowAServersTypeShortAndWithoutControlCharacters) {
    // The type is cut to 60 characters: "a" and 100 "b" come out as "a" and 59 "b". Control
    // characters are dropped but the printable rest of an escape sequence stays, so ESC[2J leaves
    // "[2J". When nothing remains, the parentheses go as well.
    const std::pair<std::string, std::string> cases[] = {
        {"text/html", "下载的内容不是图片（text/html）"},
        {"", "下载的内容不是图片"},
        {"text/html\x1b[2J\r\nX-Evil: 1", "下载的内容不是图片（text/html[2JX-Evil: 1）"},
        {"\x07\x7f", "下载的内容不是图片"},
        {"a" + std::string(100, 'b'), "下载的内容不是图片（a" + std::string(59, 'b') + "）"},
    };
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(image_type_cause(type), expected) << type;
    }
    EXPECT_EQ(image_status_cause(403), "服务器没有给出图片（HTTP 403）");
}

// The warnings that the folder is not shown, as the program has always worded them: a missing
// file manager, one that would not start, and Explorer with Windows' error code.
TEST(FolderNotOpenedMessages, NameTheProgramAndTheFolder) {
    // The third text carries the system error code, here 5, and the other two have none to show.
    const std::pair<platform::FolderOpenFailure, std::string> cases[] = {
        {{.program_missing = true, .program = "xdg-open", .folder = "文章", .system_error = {}},
         "找不到文件管理器程序 xdg-open，无法打开文件夹 文章\n"},
        {{.program_missing = false, .program = "open", .folder = "/a b", .system_error = {}},
         "无法启动文件管理器程序 open，文件夹 /a b 未打开\n"},
        {{.program_missing = false, .program = "explorer", .folder = "C:\\文章", .system_error = 5},
         "无法启动文件管理器 explorer（错误 5），文件夹 C:\\文章 未打开\n"},
    };
    for (const auto& [failure, expected] : cases) {
        EXPECT_EQ(folder_not_opened_message(failure), expected);
    }
}

}  // namespace
}  // namespace clip2md
