/*
 * Starts a program with posix_spawnp, exchanges text with it over pipes, and ends it. The
 * constructor wires the child's standard streams and keeps the parent's pipe ends; read_line
 * gathers output in pending_output_ until a line is whole; wait polls for the exit and stores it
 * in exit_status_, which stop and later waits consult so that a reaped pid is neither waited for
 * nor signalled again. A child that reads to the end of its input needs close_stdin after the last
 * write_stdin.
 */
#include "child_process.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace clip2md::test_support {
namespace {

using Clock = std::chrono::steady_clock;

// Leaves -1 behind, so closing the same member twice, as close_stdin and then the destructor do,
// closes the descriptor once.
void close_fd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
}

// A pipe whose ends other programs started by the test do not inherit.
std::array<int, 2> cloexec_pipe() {
    std::array<int, 2> fds{};
    if (::pipe(fds.data()) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return fds;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, Options options) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::array<int, 2> in{-1, -1};
    std::array<int, 2> out{-1, -1};
    if (options.pipe_stdin) {
        in = cloexec_pipe();
        // The copy made by dup2 does not carry FD_CLOEXEC, so standard input survives the exec
        // while the original pipe ends close in the child.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (options.pipe_stdout) {
        out = cloexec_pipe();
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    switch (options.stderr_to) {
        case ErrorOutput::inherited:
            break;
        case ErrorOutput::discarded:
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            break;
        case ErrorOutput::with_stdout:
            // Actions run in the order they were added, so descriptor 1 already points to its pipe
            // or /dev/null when it is copied here.
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
            break;
    }

    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    const int spawned =
        posix_spawnp(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close_fd(in[0]);
    // The parent must drop its copy of the write end: while that stayed open, read_line would not
    // see the end of output after the child exits.
    close_fd(out[1]);
    stdin_fd_ = in[1];
    stdout_fd_ = out[0];
    // The destructor does not run when a constructor throws, so the parent's ends are closed here.
    if (spawned != 0) {
        close_fd(stdin_fd_);
        close_fd(stdout_fd_);
        throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(spawned));
    }
}

ChildProcess::~ChildProcess() {
    stop();
    close_fd(stdin_fd_);
    close_fd(stdout_fd_);
}

void ChildProcess::write_stdin(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(stdin_fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            throw std::runtime_error(std::string("write to child: ") + std::strerror(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ChildProcess::close_stdin() {
    close_fd(stdin_fd_);
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds time_limit) {
    const Clock::time_point deadline = Clock::now() + time_limit;
    for (;;) {
        if (const std::size_t end = pending_output_.find('\n'); end != std::string::npos) {
            std::string line = pending_output_.substr(0, end);
            pending_output_.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Checked after the buffer, so a line already received is returned even with a limit of
        // zero.
        if (stdout_fd_ < 0 || left.count() <= 0) {
            return std::nullopt;
        }
        pollfd readable{stdout_fd_, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        std::array<char, 4096> buffer;
        const ssize_t got = ::read(stdout_fd_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // At the end of output, an unterminated last line stays in pending_output_ and is not
        // returned.
        if (got <= 0) {
            return std::nullopt;
        }
        pending_output_.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds time_limit) {
    const Clock::time_point deadline = Clock::now() + time_limit;
    while (!exit_status_) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A normal exit gives its own status; death by a signal gives 128 plus the signal's
            // number, so SIGTERM (15) reads as 143.
            exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (done < 0 && errno != EINTR) {
            exit_status_ = -1;
        } else if (Clock::now() >= deadline) {
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return exit_status_;
}

void ChildProcess::stop() {
    if (exit_status_) {
        return;
    }
    ::kill(pid_, SIGTERM);
    if (!wait(std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        wait(std::chrono::seconds(5));
    }
}

}  // namespace clip2md::test_support
