// The quorvel filter, run as a process: the Markdown goes to standard output byte for byte and
// nothing else does; failures go to standard error with a non-zero exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "scratch_directory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvel_test::ProcessResult;

// The build defines QUORVEL_FILTER_PATH as the path of the program under test.
const fs::path FILTER{QUORVEL_FILTER_PATH};

// Carriage returns that must survive, Chinese text, and no line feed at the very end of either
// the input or the output.
constexpr std::string_view ARTICLE =
    "<h1>标题</h1>\r\n<p>第一段\r\n第二行</p>\r\n<ul><li>项</li></ul>";
// The carriage return inside the paragraph stays, while those between the blocks vanish with the
// rest of the text outside them.
constexpr std::string_view ARTICLE_MARKDOWN = "\n# 标题\n\n第一段\r\n第二行\n- 项";

// The byte 0xff occurs nowhere in valid UTF-8. It follows a complete paragraph, so a filter that
// wrote its output while still reading would be caught with Markdown already on standard output.
constexpr std::string_view MALFORMED = "<p>ok</p>\xff";

// One run of the filter. The label only names the case in failure messages; the arguments exclude
// the program's own name. The two views own nothing, so the strings behind them must outlive the
// run.
struct Invocation {
    std::string_view label;
    std::vector<std::string> arguments;
    std::string_view standard_input;
};

// GoogleTest builds a new fixture for each test, so every test works in a scratch directory of its
// own and files cannot leak from one test to another.
class FilterProcess : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = quorvel_test::make_scratch_directory("quorvel_filter_test.");
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_FALSE(dir_.empty());
    }

    void TearDown() override {
        // The path is still empty when SetUp could not make the directory, and then there is
        // nothing to remove.
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    // Creates or replaces a file in the scratch directory. Binary mode keeps line ends as given,
    // and the temporary stream is closed at the end of its statement, so the bytes are out before
    // a child process opens the file.
    fs::path write(std::string_view name, std::string_view bytes) {
        const fs::path path = dir_ / name;
        std::ofstream{path, std::ios::binary} << bytes;
        return path;
    }

    // Standard input is a regular file, not a pipe. It is rewritten before each run, so nothing
    // from the previous invocation is left in it, even when the filter is given a file argument
    // instead.
    ProcessResult run(const Invocation& invocation) {
        return quorvel_test::run_process(FILTER, invocation.arguments,
                                         write("stdin.html", invocation.standard_input), dir_);
    }

    fs::path dir_;
};

// The three sources must agree byte for byte, so one expected text serves them all.
TEST_F(FilterProcess, WritesTheMarkdownExactlyFromEverySource) {
    const std::string file = write("article.html", ARTICLE).string();
    const std::vector<Invocation> invocations{
        {"standard input", {}, ARTICLE},
        {"dash for standard input", {"-"}, ARTICLE},
        {"file argument", {file}, ""},
    };
    for (const Invocation& invocation : invocations) {
        // Adds the label to any failure in this iteration; without it the loop would not show
        // which source failed.
        SCOPED_TRACE(invocation.label);
        const ProcessResult result = run(invocation);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.standard_output, ARTICLE_MARKDOWN);
        EXPECT_EQ(result.standard_error, "");
    }
}

// The 8000 paragraphs come to 94,890 bytes: eight of tags and line feed each, plus 30,890 digits.
// The line feed after each paragraph lies outside the block and is dropped, so number 0 gives only
// a line feed, 0 and a line feed.
TEST_F(FilterProcess, ReadsAllOfALongInput) {
    std::string html;
    std::string markdown;
    for (int i = 0; i < 8000; ++i) {
        html += "<p>" + std::to_string(i) + "</p>\n";
        markdown += "\n" + std::to_string(i) + "\n";
    }
    const ProcessResult result = run({"long input", {}, html});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.standard_output, markdown);
}

// Inputs of megabytes take another way to memory than small ones; a file on standard input is
// sized like a named one.
TEST_F(FilterProcess, ConvertsAnInputOfMegabytesFromEverySource) {
    std::string html;
    std::string markdown;
    // The bound is on the input's size, so the last round is the one that reaches three million
    // bytes. Round 0 expects a level-two heading 0 and then a paragraph with a bold 0; the
    // unclosed div start tag lies outside both blocks and leaves no trace.
    for (int i = 0; html.size() < 3'000'000; ++i) {
        const std::string n = std::to_string(i);
        html += "<h2>" + n + "</h2>\n<p class=\"c\">段 <b>" + n + "</b></p><div>\n";
        markdown += "\n## " + n + "\n\n段 **" + n + "**\n";
    }
    const std::string file = write("long.html", html).string();
    const std::vector<Invocation> invocations{
        {"standard input", {}, html},
        {"file argument", {file}, ""},
    };
    for (const Invocation& invocation : invocations) {
        SCOPED_TRACE(invocation.label);
        const ProcessResult result = run(invocation);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.standard_output, markdown);
    }
}

TEST_F(FilterProcess, EmptyInputGivesEmptyOutput) {
    const ProcessResult result = run({"empty input", {}, ""});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error, "");
}

// The unknown option placed after each of these shows that help and version take effect before
// later arguments can be refused.
TEST_F(FilterProcess, HelpAndVersionGoToStandardOutput) {
    for (const std::string option : {"-h", "--help", "-V", "--version"}) {
        SCOPED_TRACE(option);
        // The label views option, which is a std::string made for this iteration and so outlives
        // the run.
        const ProcessResult result = run({option, {option, "--bogus"}, ""});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_NE(result.standard_output, "");
        EXPECT_EQ(result.standard_error, "");
    }
    EXPECT_TRUE(run({"version", {"--version"}, ""}).standard_output.starts_with("quorvel "));
}

// A refused command line says why in its first line, then shows the usage.
TEST_F(FilterProcess, RefusesAMistakenCommandLineSayingWhy) {
    const std::vector<std::pair<Invocation, std::string_view>> cases{
        {{"--base without --gfm", {"--base", "https://x.org/"}, ARTICLE}, "needs --gfm"},
        {{"--base without its address", {"--gfm", "--base"}, ARTICLE}, "needs a URL"},
        {{"a relative base", {"--gfm", "--base", "/a/b.html"}, ARTICLE},
         "not an absolute http or https address"},
        {{"a base of another scheme", {"--gfm", "--base", "ftp://x.org/"}, ARTICLE},
         "not an absolute http or https address"},
        {{"a base without a host", {"--gfm", "--base", "https:///a"}, ARTICLE},
         "not an absolute http or https address"},
    };
    for (const auto& [invocation, reason] : cases) {
        SCOPED_TRACE(invocation.label);
        const ProcessResult result = run(invocation);
        // Status 2 is what these tests expect for a refused command line, apart from other
        // failures, which need only be non-zero.
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.standard_output, "");
        // The reason is looked for in the first line alone, because the usage text after it could
        // contain the same words, such as --gfm. Without a line feed the whole message is taken.
        const std::string first_line =
            result.standard_error.substr(0, result.standard_error.find('\n'));
        EXPECT_TRUE(first_line.starts_with("quorvel: ")) << first_line;
        EXPECT_NE(first_line.find(reason), std::string::npos) << first_line;
    }
    // The counterpart to the refusals: plain http with a host and no path is accepted, so the
    // check on the base address does not turn away every address.
    const ProcessResult accepted =
        run({"http base", {"--gfm", "--base", "http://x.org"}, "<a href=\"b\">b</a>"});
    EXPECT_EQ(accepted.exit_code, 0) << accepted.standard_error;
}

// Sets an environment variable for the processes started while it lives, then puts back what
// was there.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable changes, because the pointer from getenv may
        // no longer be valid after that.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    // Copying is ruled out because each copy would put the old value back in its own destructor,
    // possibly while another object still needs the new one.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    // An empty optional means the variable did not exist, so it is removed again instead of being
    // left behind with an empty value.
    ~ScopedVariable() { set(old_ ? old_->c_str() : nullptr); }

  private:
    void set(const char* value) const {
#ifdef _WIN32
        // An empty value removes the variable.
        _putenv_s(name_, value == nullptr ? "" : value);
#else
        if (value == nullptr) {
            unsetenv(name_);
        } else {
            // The last argument makes setenv replace a value that is already there.
            setenv(name_, value, 1);
        }
#endif
    }

    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Messages go to standard error in text mode, which ends a line with CR LF on Windows.
#ifdef _WIN32
constexpr std::string_view MESSAGE_LINE_END = "\r\n";
#else
constexpr std::string_view MESSAGE_LINE_END = "\n";
#endif

// Where the locale asks for Chinese (the first locale variable set decides), a refused command
// line says why in Chinese and points at the help.
TEST_F(FilterProcess, RefusesAMistakenCommandLineInTheUsersLanguage) {
    const std::string file = write("article.html", ARTICLE).string();
    const std::vector<std::pair<Invocation, std::string_view>> cases{
        {{"an unknown option", {"--bogus"}, ARTICLE}, "未知选项 --bogus"},
        {{"--base without its address", {"--gfm", "--base"}, ARTICLE}, "选项 --base 需要网址"},
        {{"two files", {file, file}, ""}, "最多只能给一个文件"},
        {{"--base without --gfm", {"--base", "https://x.org/"}, ARTICLE},
         "--base 需要 --gfm：默认的转换按网页原样写出链接和图片"},
        {{"a relative base", {"--gfm", "--base", "/a"}, ARTICLE},
         "--base /a 不是 http 或 https 的绝对网址（如 https://example.org/blog/）"},
    };
    {
        // The inner block ends this object's life before the English part sets LC_ALL again, so
        // each setting is undone before the next one begins.
        const ScopedVariable all("LC_ALL", "zh_CN.UTF-8");
        for (const auto& [invocation, reason] : cases) {
            SCOPED_TRACE(invocation.label);
            const ProcessResult result = run(invocation);
            EXPECT_EQ(result.exit_code, 2);
            EXPECT_EQ(result.standard_output, "");
            const std::string end(MESSAGE_LINE_END);
            // The whole message is compared, usage line included, so a new option in the usage
            // text means a change here too.
            EXPECT_EQ(result.standard_error,
                      "quorvel：" + std::string(reason) + end +
                          "用法：quorvel [--article] [--gfm] [--base 网址] [文件]" + end +
                          "运行“quorvel --help”查看更多信息。" + end);
        }
    }
    // LC_ALL wins over LANG, whichever language either names.
    const ScopedVariable all("LC_ALL", "en_US.UTF-8");
    // The two variables disagree on purpose: a filter that looked at LANG first would answer in
    // Chinese and fail the check below.
    const ScopedVariable lang("LANG", "zh_CN.UTF-8");
    const ProcessResult english = run(cases.front().first);
    EXPECT_TRUE(english.standard_error.starts_with("quorvel: unknown option --bogus" +
                                                   std::string(MESSAGE_LINE_END) + "Usage: "))
        << english.standard_error;
}

// The option works on either side of the file name. Unlike the default mode, this output has no
// line feed before the heading and ends with one.
TEST_F(FilterProcess, GfmModeFromEverySource) {
    constexpr std::string_view HTML = "<h1>标题</h1><p>见 <a href=\"../b\">b</a></p>";
    const std::string file = write("article.html", HTML).string();
    const std::vector<Invocation> invocations{
        {"standard input", {"--gfm"}, HTML},
        {"file after the option", {"--gfm", file}, ""},
        {"file before the option", {file, "--gfm"}, ""},
    };
    for (const Invocation& invocation : invocations) {
        SCOPED_TRACE(invocation.label);
        const ProcessResult result = run(invocation);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.standard_output, "# 标题\n\n见 [b](../b)\n");
        EXPECT_EQ(result.standard_error, "");
    }
    const ProcessResult based = run({"base", {"--gfm", "--base", "https://x.org/a/c"}, HTML});
    EXPECT_EQ(based.standard_output, "# 标题\n\n见 [b](https://x.org/b)\n");
}

// --article: the page's article alone under its title, in either mode; the menu and the
// comments around it are left out.
TEST_F(FilterProcess, ArticleModeWritesTheTitleAndTheBody) {
    // The title carries the site's name after a dash, and the expected heading keeps only the part
    // before it. The menu and the comment hold phrases that appear nowhere else in the page, so
    // finding one in the output shows that the wrong part was taken.
    constexpr std::string_view PAGE =
        "<html><head><title>预算会议 - 本地新闻</title></head><body>"
        "<ul class=\"nav\"><li><a href=\"/\">首页</a></li><li><a href=\"/n\">新闻</a></li></ul>"
        "<div "
        "class=\"article-content\"><p>昨天下午，市里召开了关于明年预算的会议，与会代表讨论了建设"
        "资金的安排。</p><p>代表们认为，供暖、清洁和维修的费用上涨得比预期更快，见"
        "<a href=\"../b\">附表</a>。</p></div>"
        "<div class=\"comment-list\"><p>我不同意这个方案，理由如下。</p></div></body></html>";
    const std::string file = write("page.html", PAGE).string();
    constexpr std::string_view BODY_GFM =
        "昨天下午，市里召开了关于明年预算的会议，与会代表讨论了建设资金的安排。\n\n"
        "代表们认为，供暖、清洁和维修的费用上涨得比预期更快，见[附表](https://x.org/b)。\n";
    const ProcessResult gfm =
        run({"gfm", {"--article", "--gfm", "--base", "https://x.org/a/c", file}, ""});
    EXPECT_EQ(gfm.exit_code, 0);
    EXPECT_EQ(gfm.standard_output, "# 预算会议\n\n" + std::string(BODY_GFM));
    EXPECT_EQ(gfm.standard_error, "");

    const ProcessResult table_driven = run({"table-driven", {"--article"}, PAGE});
    EXPECT_EQ(table_driven.exit_code, 0);
    // Only the opening is compared here, and the checks below look for single phrases, so the
    // exact spacing of the rest is left open in this mode.
    EXPECT_TRUE(table_driven.standard_output.starts_with("# 预算会议\n\n昨天下午"))
        << table_driven.standard_output;
    // The link stays relative because no base address is given, and --base is refused without
    // --gfm.
    EXPECT_NE(table_driven.standard_output.find("[附表](../b)"), std::string::npos);
    EXPECT_EQ(table_driven.standard_output.find("首页"), std::string::npos);
    EXPECT_EQ(table_driven.standard_output.find("我不同意"), std::string::npos);
}

// Even when part of the input converts, a failing run writes nothing to standard output.
TEST_F(FilterProcess, FailsWithAMessageAndNoOutput) {
    const std::string malformed_file = write("bad.html", MALFORMED).string();
    const std::string article_file = write("article.html", ARTICLE).string();
    // The list mixes refused command lines, unreadable or malformed input and a page with no
    // article to extract, so the loop asks only for a non-zero status and not for one particular
    // code.
    const std::vector<Invocation> invocations{
        {"missing file", {(dir_ / "absent.html").string()}, ""},
        {"invalid UTF-8 on standard input", {}, MALFORMED},
        {"invalid UTF-8 after a dash", {"-"}, MALFORMED},
        {"invalid UTF-8 in a file", {malformed_file}, ""},
        {"two file arguments", {article_file, article_file}, ""},
        {"an unknown option", {"--bogus"}, ARTICLE},
        {"--base without --gfm", {"--base", "https://x.org/"}, ARTICLE},
        {"--base without its address", {"--gfm", "--base"}, ARTICLE},
        {"invalid UTF-8 with --gfm", {"--gfm"}, MALFORMED},
        {"invalid UTF-8 with --article", {"--article", "--gfm"}, MALFORMED},
        {"a page without an article", {"--article"}, "<html><body><img src=a.png></body></html>"},
    };
    for (const Invocation& invocation : invocations) {
        SCOPED_TRACE(invocation.label);
        const ProcessResult result = run(invocation);
        EXPECT_NE(result.exit_code, 0);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_NE(result.standard_error, "");
    }
}

}  // namespace
