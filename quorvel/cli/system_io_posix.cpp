// POSIX systems: streams are bytes already, and arguments and file names are taken as UTF-8.
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system_io.hpp"

namespace quorvel_cli {

void use_binary_stdio() {}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::FILE* open_for_reading(const std::string& utf8_name) {
    return std::fopen(utf8_name.c_str(), "rb");
}

std::size_t regular_file_size(std::FILE* file) {
    struct stat status = {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
        return 0;
    return static_cast<std::size_t>(status.st_size);
}

namespace {

// Reading a mapped page that the file no longer has raises SIGBUS; the conversion cannot go on,
// and no output has been written yet.
void on_file_shrunk(int) {
    constexpr char MESSAGE[] = "quorvel: the input file shrank while it was read\n";
    const ssize_t written = write(STDERR_FILENO, MESSAGE, sizeof MESSAGE - 1);
    (void)written;
    _exit(1);
}

}  // namespace

std::optional<std::string_view> map_rest_of_file(std::FILE* file) {
    const int fd = fileno(file);
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const off_t position = lseek(fd, 0, SEEK_CUR);
    if (position < 0 || position >= status.st_size)
        return std::nullopt;
    // A mapping starts on a page boundary.
    const auto page = static_cast<off_t>(sysconf(_SC_PAGESIZE));
    const off_t start = position - position % page;
    const auto length = static_cast<std::size_t>(status.st_size - start);
    void* const mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, start);
    if (mapped == MAP_FAILED)
        return std::nullopt;
    if (lseek(fd, status.st_size, SEEK_SET) < 0) {
        munmap(mapped, length);
        return std::nullopt;
    }
    struct sigaction action = {};
    action.sa_handler = on_file_shrunk;
    sigaction(SIGBUS, &action, nullptr);
    const auto skipped = static_cast<std::size_t>(position - start);
    return std::string_view(static_cast<const char*>(mapped) + skipped, length - skipped);
}

bool system_language_is_chinese() {
    return false;
}

}  // namespace quorvel_cli
