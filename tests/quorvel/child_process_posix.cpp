/*
 * Starts the program with posix_spawn, its three standard streams redirected to files, waits for
 * it to end, and only then reads the two output files back. Failures to start or wait are thrown
 * as std::runtime_error, while the program's own failure is just an exit code in the result. The
 * output files have fixed names, so runs that overlap in time need separate scratch directories.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace quorvel_test {
namespace {

// The posix_spawn functions return their error code instead of setting errno, so it is passed in.
void check(int error_code, const char* what) {
    if (error_code != 0) {
        throw std::runtime_error(std::string{what} + ": " + std::strerror(error_code));
    }
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

// Pairs init with destroy, also when a later step throws; copying is ruled out so that destroy
// runs once.
class FileActions {
  public:
    FileActions() { check(posix_spawn_file_actions_init(&actions_), "file actions"); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    // The mode 0600 matters only when O_CREAT makes a new file.
    void open(int fd, const std::filesystem::path& path, int flags) {
        check(posix_spawn_file_actions_addopen(&actions_, fd, path.c_str(), flags, 0600),
              "redirecting a stream");
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
};

}  // namespace

ProcessResult run_process(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments,
                          const std::filesystem::path& input_file,
                          const std::filesystem::path& scratch_dir) {
    const std::filesystem::path output_file = scratch_dir / "stdout";
    const std::filesystem::path error_file = scratch_dir / "stderr";
    FileActions actions;
    actions.open(STDIN_FILENO, input_file, O_RDONLY);
    actions.open(STDOUT_FILENO, output_file, O_WRONLY | O_CREAT | O_TRUNC);
    actions.open(STDERR_FILENO, error_file, O_WRONLY | O_CREAT | O_TRUNC);

    std::string program_name = program.string();
    // argv will point into these strings, so the vector must be complete before the pointers are
    // taken.
    std::vector<std::string> argument_texts{program_name};
    argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argument_texts) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    check(posix_spawn(&pid, program_name.c_str(), actions.get(), nullptr, argv.data(), environ),
          "starting the program");
    int status = 0;
    // A signal can interrupt the wait; that is no failure, so it is tried again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error(std::string{"waiting for the program: "} +
                                     std::strerror(errno));
        }
    }
    // A program ended by signal 9 gives 128 + 9 = 137.
    const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return {exit_code, read_file(output_file), read_file(error_file)};
}

}  // namespace quorvel_test
