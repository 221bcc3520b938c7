// Programs the tests start and talk to: the test server, Xvfb, xclip.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clip2md::test_support {

class ChildProcess {
  public:
    enum class ErrorOutput { inherited, discarded, with_stdout };
    struct Options {
        bool pipe_stdin = false;   // else /dev/null
        bool pipe_stdout = false;  // else /dev/null
        ErrorOutput stderr_to = ErrorOutput::inherited;
    };

    // Starts argv[0] (found on PATH) without a shell; throws when it cannot be started.
    ChildProcess(const std::vector<std::string>& argv, Options options);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Stops the program if it still runs (SIGTERM, then SIGKILL) and reaps it.
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    void write_stdin(std::string_view text);
    void close_stdin();

    // The next line of its standard output without the line feed; nothing when the output
    // ends or the time runs out first.
    std::optional<std::string> read_line(std::chrono::milliseconds time_limit);

    // Waits for it to exit by itself; its exit status, or nothing when the time runs out.
    std::optional<int> wait(std::chrono::milliseconds time_limit);

    void stop();

  private:
    pid_t pid_ = -1;
    int stdin_fd_ = -1;
    int stdout_fd_ = -1;
    std::string pending_output_;
    std::optional<int> exit_status_;
};

}  // namespace clip2md::test_support
