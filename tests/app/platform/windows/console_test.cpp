// The console functions when standard input and output are pipes, as when another program runs
// clip2md: UTF-8 bytes as they are, line ends untouched, lines read whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/console.hpp"

namespace clip2md::platform {
namespace {

// An anonymous pipe put in place of one standard handle for the test's duration.
class StandardHandleOnPipe {
  public:
    explicit StandardHandleOnPipe(DWORD which) : which_(which), previous_(GetStdHandle(which)) {
        if (!CreatePipe(&read_end_, &write_end_, nullptr, 1 << 20)) {
            throw std::runtime_error("CreatePipe failed");
        }
        SetStdHandle(which_, which_ == STD_INPUT_HANDLE ? read_end_ : write_end_);
    }
    ~StandardHandleOnPipe() {
        SetStdHandle(which_, previous_);
        close_write_end();
        CloseHandle(read_end_);
    }
    StandardHandleOnPipe(const StandardHandleOnPipe&) = delete;
    StandardHandleOnPipe& operator=(const StandardHandleOnPipe&) = delete;

    void write(std::string_view bytes) const {
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(write_end_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                              nullptr));
        ASSERT_EQ(written, bytes.size());
    }

    void close_write_end() {
        if (write_end_ != nullptr) {
            CloseHandle(write_end_);
            write_end_ = nullptr;
        }
    }

    // Everything written so far, once the writing end is closed.
    std::string read_all() {
        close_write_end();
        std::string bytes;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(read_end_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            bytes.append(buffer, got);
        }
        return bytes;
    }

  private:
    DWORD which_;
    HANDLE previous_;
    HANDLE read_end_ = nullptr;
    HANDLE write_end_ = nullptr;
};

TEST(WindowsConsoleOnPipes, OutputIsTheUtf8BytesWithLineFeedsKept) {
    StandardHandleOnPipe output(STD_OUTPUT_HANDLE);
    write_out("按任意键继续 ");
    write_out("你的剪切板不是文章的url，目前支持csdn\n第二行\r\n");
    EXPECT_EQ(output.read_all(), "按任意键继续 你的剪切板不是文章的url，目前支持csdn\n第二行\r\n");
}

// Progress is then written a line at a time, never rewritten in place.
TEST(WindowsConsoleOnPipes, OutputIsNoTerminal) {
    StandardHandleOnPipe output(STD_OUTPUT_HANDLE);
    EXPECT_FALSE(standard_output_is_terminal());
}

TEST(WindowsConsoleOnPipes, ErrorsGoToStandardError) {
    StandardHandleOnPipe error(STD_ERROR_HANDLE);
    write_err("获取文章失败\n");
    EXPECT_EQ(error.read_all(), "获取文章失败\n");
}

TEST(WindowsConsoleOnPipes, InputGivesEachLineWithoutItsEndThenNothing) {
    StandardHandleOnPipe input(STD_INPUT_HANDLE);
    input.write("first\r\nsecond\n\n第三 行\r\nlast without end");
    input.close_write_end();
    for (const std::string_view expected : {"first", "second", "", "第三 行", "last without end"}) {
        EXPECT_EQ(read_line(), std::optional<std::string>(expected));
    }
    EXPECT_EQ(read_line(), std::nullopt);
}

}  // namespace
}  // namespace clip2md::platform
