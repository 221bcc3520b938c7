// read_clipboard on a real X server (Xvfb), with the clipboard owned by xclip.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "platform/clipboard.hpp"
#include "scoped_env.hpp"
#include "scratch_dir.hpp"

namespace clip2md::platform {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::ScopedEnv;
using test_support::ScratchDir;

std::optional<std::filesystem::path> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::filesystem::path candidate =
            std::filesystem::path(std::string(dirs.substr(0, colon))) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return std::nullopt;
}

bool tools_installed() {
    return find_program("Xvfb") && find_program("xclip") && find_program("setpriv");
}

// A read of the clipboard with what it wrote to standard error meanwhile. The capture ends even
// when the read throws: left open, it would make every later capture of the run abort it.
struct ReadAndErrors {
    std::string text;
    std::string errors;
};

ReadAndErrors read_clipboard_noting_errors() {
    ::testing::internal::CaptureStderr();
    try {
        std::string text = read_clipboard();
        return {std::move(text), ::testing::internal::GetCapturedStderr()};
    } catch (...) {
        ::testing::internal::GetCapturedStderr();
        throw;
    }
}

class ClipboardTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!tools_installed()) {
            return;
        }
        // Xvfb picks a free display itself and writes its number to standard output once it
        // accepts clients. Left to itself it resets whenever its last client leaves, and a
        // connection made during the reset is refused: the tests stop owners and connect right
        // after, so it must not reset.
        // setpriv has the kernel end it (SIGTERM, so that it removes its lock file and socket)
        // once this process is gone, when a killed run never reaches its tear-down.
        display_server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"setpriv", "--pdeathsig", "TERM", "--", "Xvfb", "-displayfd",
                                     "1", "-nolisten", "tcp", "-noreset"},
            ChildProcess::Options{.pipe_stdout = true,
                                  .stderr_to = ChildProcess::ErrorOutput::discarded});
        const std::optional<std::string> display = display_server_->read_line(30s);
        if (!display) {
            display_server_.reset();
            return;
        }
        display_ = std::make_unique<ScopedEnv>("DISPLAY", ":" + *display);
        no_wayland_ = std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", std::nullopt);
    }
    static void TearDownTestSuite() {
        no_wayland_.reset();
        display_.reset();
        display_server_.reset();
    }

    void SetUp() override {
        if (!tools_installed()) {
            GTEST_SKIP() << "Xvfb, xclip and setpriv are needed for the clipboard tests";
        }
        ASSERT_TRUE(display_server_) << "Xvfb did not start";
    }

    // xclip owns the clipboard with text for as long as the returned process runs: it stays in
    // the foreground ("-quiet") instead of forking an owner of its own. Now and then, on a busy
    // machine, a freshly started xclip never takes the selection; another one is started then.
    // The target is the type that xclip gives its data, whatever type it is asked for.
    static std::unique_ptr<ChildProcess> own_clipboard(const std::string& text,
                                                       const std::string& target = "UTF8_STRING") {
        std::unique_ptr<ChildProcess> owner;
        for (int attempt = 0; attempt < 3; ++attempt) {
            owner = std::make_unique<ChildProcess>(
                std::vector<std::string>{"xclip", "-selection", "clipboard", "-in", "-quiet",
                                         "-target", target},
                ChildProcess::Options{.pipe_stdin = true,
                                      .stderr_to = ChildProcess::ErrorOutput::discarded});
            owner->write_stdin(text);
            owner->close_stdin();
            if (owned_within(10s)) {
                return owner;
            }
        }
        ADD_FAILURE() << "xclip did not take the clipboard";
        return owner;
    }

    // Its message comes before it owns the selection, so ask the X server instead: a list of
    // targets is only given once there is an owner.
    static bool owned_within(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            ChildProcess query({"xclip", "-selection", "clipboard", "-out", "-target", "TARGETS"},
                               {.stderr_to = ChildProcess::ErrorOutput::discarded});
            if (query.wait(5s) == 0) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    static inline std::unique_ptr<ChildProcess> display_server_;
    static inline std::unique_ptr<ScopedEnv> display_;
    static inline std::unique_ptr<ScopedEnv> no_wayland_;
};

TEST_F(ClipboardTest, ReadsTheTextExactly) {
    for (const std::string& text : std::initializer_list<std::string>{
             "https://blog.csdn.net/u/article/details/1",
             "看看这篇 https://zhuanlan.zhihu.com/p/42 好文章，值得一读 😀",
             "  two\nlines with spaces around  \n",
             "\t",
         }) {
        const auto owner = own_clipboard(text);
        const ReadAndErrors read = read_clipboard_noting_errors();
        EXPECT_EQ(read.text, text);
        EXPECT_EQ(read.errors, "");
    }
}

TEST_F(ClipboardTest, ReadsTheTextByTheTypeTheOwnerGivesIt) {
    struct Case {
        std::string target;
        std::string bytes;
        std::string text;
    };
    for (const Case& c : std::initializer_list<Case>{
             // Older programs hand over Latin-1.
             {"STRING", "caf\xE9 na\xEFve \xA9", "café naïve ©"},
             // Data that is no text reads as no text.
             {"image/png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ""},
             {"UTF8_STRING", std::string("text\0with a NUL", 15), ""},
             {"UTF8_STRING", "not UTF-8: \xC3\x28", ""},
         }) {
        SCOPED_TRACE(c.target);
        const auto owner = own_clipboard(c.bytes, c.target);
        EXPECT_EQ(read_clipboard(), c.text);
    }
}

// A text larger than the X server takes in one request is handed over in pieces.
TEST_F(ClipboardTest, ReadsALargeTextWhole) {
    std::string text;
    for (int line = 0; text.size() < 3'000'000; ++line) {
        text += "第 " + std::to_string(line) + " 行 https://blog.csdn.net/u/article/details/1\n";
    }
    const auto owner = own_clipboard(text);
    const std::string read = read_clipboard();
    ASSERT_EQ(read.size(), text.size());
    EXPECT_TRUE(read == text);
}

// On X11 the clipboard is asked for without any tool.
TEST_F(ClipboardTest, ReadsWithoutToolsOnX11) {
    const auto owner = own_clipboard("https://www.cnblogs.com/u/p/1.html");
    const ScopedEnv path("PATH", "/nonexistent/clip2md-test");
    const ReadAndErrors read = read_clipboard_noting_errors();
    EXPECT_EQ(read.text, "https://www.cnblogs.com/u/p/1.html");
    EXPECT_EQ(read.errors, "");
}

TEST_F(ClipboardTest, AClipboardWithoutOwnerIsEmpty) {
    own_clipboard("gone soon")->stop();
    const ReadAndErrors read = read_clipboard_noting_errors();
    EXPECT_EQ(read.text, "");
    EXPECT_EQ(read.errors, "") << "no hint while xclip is there";
}

TEST_F(ClipboardTest, FallsBackToXclipWhenWaylandHasNoTool) {
    // The Wayland tool comes first when WAYLAND_DISPLAY is set; without it xclip still works.
    const ScratchDir bin;
    std::filesystem::create_symlink(find_program("xclip").value(), bin.path() / "xclip");
    const ScopedEnv path("PATH", bin.path().string());
    const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-clip2md-test");
    const auto owner = own_clipboard("through xclip");
    EXPECT_EQ(read_clipboard(), "through xclip");
}

TEST_F(ClipboardTest, AnOwnerThatNeverAnswersGivesEmptyText) {
    // A stopped owner never answers; the read gives up instead of waiting without end.
    const auto owner = own_clipboard("never delivered");
    ASSERT_EQ(::kill(owner->pid(), SIGSTOP), 0);
    const std::string text = read_clipboard();
    ::kill(owner->pid(), SIGCONT);
    EXPECT_EQ(text, "");
}

// The reason read_clipboard gives for having no clipboard to read; "" when it reads one.
std::string unreachable_reason() {
    try {
        read_clipboard();
    } catch (const ClipboardUnreachable& error) {
        return error.what();
    }
    return "";
}

TEST_F(ClipboardTest, WithoutAnyToolUnderWaylandSaysSo) {
    // The compositor cannot be reached, the X server can, but nothing is there to ask it.
    const auto owner = own_clipboard("never read");
    const ScopedEnv path("PATH", "/nonexistent/clip2md-test");
    const ScopedEnv wayland("WAYLAND_DISPLAY", "/nonexistent/clip2md-test/wayland-0");
    EXPECT_EQ(unreachable_reason(),
              "连接不到 Wayland 合成器 /nonexistent/clip2md-test/wayland-0；"
              "找不到 xclip 或 xsel，请安装其中一个");
}

// No display server to ask: the reason names what is missing, in one line.
TEST(ClipboardUnreachable, NamesTheDisplayServersThatCannotBeReached) {
    struct Case {
        std::optional<std::string> display;
        std::optional<std::string> wayland;
        std::string reason;
    };
    const ScratchDir runtime_dir;  // holds no compositor's socket
    const ScopedEnv runtime("XDG_RUNTIME_DIR", runtime_dir.path().string());
    // Display 64999 is one that no X server of this machine uses.
    const Case cases[] = {
        {std::nullopt, std::nullopt,
         "DISPLAY 和 WAYLAND_DISPLAY 都未设置，没有可连接的 X 显示或 Wayland 合成器"},
        {"", "", "DISPLAY 和 WAYLAND_DISPLAY 都未设置，没有可连接的 X 显示或 Wayland 合成器"},
        {":64999", std::nullopt, "连接不到 X 显示 :64999"},
        {std::nullopt, "wayland-clip2md-test",
         "连接不到 Wayland 合成器 wayland-clip2md-test；DISPLAY 未设置，没有 X 显示可用"},
        {":64999", "/nonexistent/clip2md-test/wayland-0",
         "连接不到 Wayland 合成器 /nonexistent/clip2md-test/wayland-0；连接不到 X 显示 :64999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.value_or("(unset)") + " " + c.wayland.value_or("(unset)"));
        const ScopedEnv display("DISPLAY", c.display);
        const ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(unreachable_reason(), c.reason);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
}  // namespace clip2md::platform
