/*
 * Runs other programs in two ways. One waits: it spawns the program with its standard output on a
 * pipe, reads that to its end, then reaps the child, both steps held to one deadline taken before
 * the spawn. The other lets go: it forks twice, so that the program outlives the call without
 * being left for this process to reap, and learns over a pipe whether execve worked. In both, the
 * parent has to close its own write end before reading, since a pipe ends only when its last
 * writer is gone.
 */
#include "platform/posix/child_process.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace clip2md::platform::posix {
namespace {

using Clock = std::chrono::steady_clock;

// Owns one file descriptor and closes it on destruction; -1 stands for none. Deleting the copies
// removes the implicit moves too, so two objects cannot end up closing the same number.
class Descriptor {
  public:
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

// A pipe whose ends are closed in every program this process executes.
bool make_pipe(Descriptor& read_end, Descriptor& write_end) {
    std::array<int, 2> fds{};
    if (::pipe(fds.data()) != 0) {
        return false;
    }
    read_end.reset(fds[0]);
    write_end.reset(fds[1]);
    return ::fcntl(fds[0], F_SETFD, FD_CLOEXEC) == 0 && ::fcntl(fds[1], F_SETFD, FD_CLOEXEC) == 0;
}

// The result points into texts, so those strings must outlive it and stay unchanged; the closing
// null is how exec-style calls find the end. Two texts give three pointers.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The current environment with each override in place of any variable of the same name.
std::vector<std::string> environment_with(const std::vector<std::string>& overrides) {
    auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name = name_of(*entry);
        const bool replaced =
            std::any_of(overrides.begin(), overrides.end(),
                        [&](const std::string& other) { return name_of(other) == name; });
        if (!replaced) {
            entries.emplace_back(*entry);
        }
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

// Waits for pid until the deadline, then kills it; always reaps it. True for exit status 0.
bool reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    // A tool that has closed its output is usually exiting already: look again soon, then less
    // and less often.
    std::chrono::microseconds pause{50};
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (done < 0 && errno != EINTR) {
            return false;
        }
        // An interrupted waitpid comes down here as well, so the deadline still holds. A child
        // that has already exited was judged by its status above, even past the deadline.
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(pause);
        // 50, 100, 200 and so on up to 3200 microseconds, then 5000 from there on.
        pause = std::min(pause * 2, std::chrono::microseconds{5000});
    }
}

// Reads everything from fd until its end or the deadline. False when the deadline came first.
bool read_until_end(int fd, std::string& output, Clock::time_point deadline) {
    std::array<char, 8192> buffer;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // duration_cast truncates, so less than a whole millisecond left, 0.9 ms say, already
        // counts as past the deadline. The test also keeps a negative count from poll, which would
        // take it as no limit at all.
        if (left.count() <= 0) {
            return false;
        }
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        // Reached also when poll reports just a hang-up, the writers being gone: read then returns
        // 0, which is the end looked for.
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        output.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// The path execvp would run for name, looked up before any fork so that the child only has to
// call execve.
std::optional<std::string> find_on_path(const std::string& name) {
    auto runnable = [](const std::string& path) {
        struct stat info = {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
               ::access(path.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) {
        return runnable(name) ? std::optional(name) : std::nullopt;
    }
    const char* path_variable = std::getenv("PATH");
    std::string_view search = path_variable != nullptr ? path_variable : "/usr/bin:/bin";
    for (;;) {
        const std::size_t colon = search.find(':');
        const std::string_view dir = search.substr(0, colon);
        // An empty entry means the current directory: in "/bin::/usr/bin" the middle part makes
        // "./xdg-open" out of "xdg-open".
        const std::string candidate =
            (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
        if (runnable(candidate)) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        search.remove_prefix(colon + 1);
    }
}

}  // namespace

// Nothing means that the program was not found. An empty string covers a failed pipe or spawn, a
// passed deadline and a nonzero exit, and also a program that printed nothing; output read before
// such a failure is dropped rather than returned in part.
std::optional<std::string> capture_output(const std::vector<std::string>& argv,
                                          const std::vector<std::string>& env_overrides,
                                          std::chrono::milliseconds time_limit) {
    const Clock::time_point deadline = Clock::now() + time_limit;
    Descriptor read_end;
    Descriptor write_end;
    if (!make_pipe(read_end, write_end)) {
        return std::string();
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicate lacks the close-on-exec flag that its original carries, so the tool keeps its
    // standard output but no second writer on the pipe.
    posix_spawn_file_actions_adddup2(&actions, write_end.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The tool starts with no blocked signals and SIGPIPE at its default, whatever this
    // process has set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = environment_with(env_overrides);
    const std::vector<char*> argument_pointers = pointers_to(arguments);
    const std::vector<char*> environment_pointers = pointers_to(environment);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argument_pointers[0], &actions, &attributes,
                                     argument_pointers.data(), environment_pointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    write_end.reset();
    if (spawned == ENOENT) {
        return std::nullopt;
    }
    if (spawned != 0) {
        return std::string();
    }

    std::string output;
    const bool complete = read_until_end(read_end.get(), output, deadline);
    // After an incomplete read the deadline becomes the present, so reap kills a child still
    // running at its first look instead of waiting out the remaining time.
    const bool succeeded = reap(pid, complete ? deadline : Clock::now());
    return complete && succeeded ? output : std::string();
}

StartResult start_detached(const std::vector<std::string>& argv) {
    const std::optional<std::string> program = find_on_path(argv.at(0));
    if (!program) {
        return StartResult::not_found;
    }
    std::vector<std::string> arguments = argv;
    // Built before the fork, since the child must not allocate memory.
    const std::vector<char*> argument_pointers = pointers_to(arguments);

    // The grandchild reports a failed execve through this pipe; a successful one closes it.
    Descriptor error_read;
    Descriptor error_write;
    if (!make_pipe(error_read, error_write)) {
        return StartResult::failed;
    }

    sigset_t no_signals;
    sigemptyset(&no_signals);

    // Double fork: the intermediate child forks the program and exits at once, so the program
    // is adopted by init (or the session's subreaper), which reaps it. Between fork and execve
    // only async-signal-safe calls are made.
    const pid_t intermediate = ::fork();
    if (intermediate < 0) {
        return StartResult::failed;
    }
    if (intermediate == 0) {
        const pid_t program_pid = ::fork();
        if (program_pid != 0) {
            // Status 1 carries a failed second fork to the waiting parent; _exit skips the exit
            // handlers and stdio buffers inherited from it.
            _exit(program_pid < 0 ? 1 : 0);
        }
        ::setsid();
        ::sigprocmask(SIG_SETMASK, &no_signals, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        const int null_device = ::open("/dev/null", O_RDWR);
        if (null_device >= 0) {
            ::dup2(null_device, STDIN_FILENO);
            ::dup2(null_device, STDOUT_FILENO);
            ::dup2(null_device, STDERR_FILENO);
            // With a standard stream closed in this process, open may return 0, 1 or 2; that
            // number is then itself one of the streams and has to stay open.
            if (null_device > STDERR_FILENO) {
                ::close(null_device);
            }
        }
        ::execve(program->c_str(), argument_pointers.data(), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t reported = ::write(error_write.get(), &error, sizeof error);
        _exit(127);
    }

    error_write.reset();
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    // Checked before the pipe is read: after a failed second fork nobody holds the write end, so
    // the read would return 0 and pass for a start.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return StartResult::failed;
    }
    int exec_error = 0;
    ssize_t got = 0;
    do {
        got = ::read(error_read.get(), &exec_error, sizeof exec_error);
    } while (got < 0 && errno == EINTR);
    // Zero bytes mean that the last write end closed with no error reported; an errno arriving,
    // ENOENT for instance, means that execve returned. Its value is not passed on.
    return got == 0 ? StartResult::started : StartResult::failed;
}

}  // namespace clip2md::platform::posix
