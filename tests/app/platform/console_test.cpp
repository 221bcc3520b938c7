// read_line over real standard input, in a child process of the test that owns its own stdin.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/console.hpp"

namespace clip2md::platform {
namespace {

TEST(ReadLine, GivesEachLineWithoutItsEndThenNothing) {
    EXPECT_EXIT(
        {
            const std::string_view input = "first\r\nsecond\n\n第三 行\nlast without end";
            int fds[2];
            if (::pipe(fds) != 0 || ::write(fds[1], input.data(), input.size()) < 0) {
                std::exit(2);
            }
            ::close(fds[1]);
            ::dup2(fds[0], STDIN_FILENO);
            const bool as_expected = read_line() == "first" && read_line() == "second" &&
                                     read_line() == "" && read_line() == "第三 行" &&
                                     read_line() == "last without end" &&
                                     read_line() == std::nullopt && read_line() == std::nullopt;
            std::exit(as_expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WriteOut, WritesTheBytesAsTheyAreAndAtOnce) {
    // Standard output joins standard error here, where the death test can see it: the order
    // shows that nothing waits in a buffer.
    EXPECT_EXIT(
        {
            std::fflush(stdout);  // what the test framework printed stays where it was
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            write_out("按任意键继续 ");
            write_err("x\r\ny\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::StrEq("按任意键继续 x\r\ny\n"));
}

// A pseudo-terminal stands for the user's terminal, a pipe for a log or a script.
TEST(StandardOutput, IsATerminalOnlyWhenItIsOne) {
    EXPECT_EXIT(
        {
            int fds[2];
            if (::pipe(fds) != 0 || ::dup2(fds[1], STDOUT_FILENO) < 0) {
                std::exit(2);
            }
            const bool pipe_is_terminal = standard_output_is_terminal();
            const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
                std::exit(2);
            }
            const int follower = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
            if (follower < 0 || ::dup2(follower, STDOUT_FILENO) < 0) {
                std::exit(2);
            }
            std::exit(!pipe_is_terminal && standard_output_is_terminal() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace clip2md::platform
