// quorvel_measure REPORT COMMAND [ARGUMENT...]: runs COMMAND (searched on PATH) with this
// process's standard streams, waits for it, and writes one line to the file REPORT:
//     <exit code, or minus the signal that ended it> <wall seconds> <peak resident KiB>
// and exits with the command's exit code.
//
// A process's peak resident size includes the image of the process that started it, up to the
// moment it execs. Started from a script interpreter, even a tiny command would show the
// interpreter's tens of megabytes; started from this small program it shows its own peak.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

double seconds_since(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quorvel_measure REPORT COMMAND [ARGUMENT...]\n");
        return 2;
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    const int spawn_error = posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ);
    if (spawn_error != 0) {
        std::fprintf(stderr, "quorvel_measure: cannot run %s: %s\n", argv[2],
                     std::strerror(spawn_error));
        return 127;
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("quorvel_measure: wait4");
            return 1;
        }
    }
    const double seconds = seconds_since(start);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);

    std::FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr ||
        std::fprintf(report, "%d %.9f %ld\n", code, seconds, usage.ru_maxrss) < 0 ||
        std::fclose(report) != 0) {
        std::perror("quorvel_measure: cannot write the report");
        return 1;
    }
    return code < 0 ? 128 - code : code;
}
