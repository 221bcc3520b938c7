// The faithful mode run by its own program, which the filter becomes with the same command line
// and standard streams. The program is found beside this one, at QUORVEL_FAITHFUL_MODE_PROGRAM
// relative to this executable's folder, in the build tree as in an installed prefix; never
// through PATH or the environment, so what runs is the program installed with this one.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#if defined(__APPLE__)
#include <mach-o/dyld.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#endif

#include "faithful_mode.hpp"

namespace quorvel_cli {

namespace {

// The running executable's path with symbolic links resolved, so that a link to the installed
// filter finds the helper beside the filter itself; nullopt, with errno set, when unknown.
std::optional<std::string> running_executable() {
#if defined(__APPLE__)
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0)
        return std::nullopt;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return std::nullopt;
    return std::string(resolved);
#else
    std::string path(256, '\0');
    while (true) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
#endif
}

// The path relative to the folder that holds executable, each leading ".." taken off that
// folder, so that a message names the program as a user would look for it. executable has its
// links resolved already, so going up a folder by name goes where ".." would.
std::string beside(const std::string& executable, std::string_view relative) {
    std::string folder = executable.substr(0, executable.rfind('/'));
    while (relative.starts_with("../") && !folder.empty()) {
        folder.erase(folder.rfind('/'));
        relative.remove_prefix(3);
    }
    return folder + '/' + std::string(relative);
}

}  // namespace

int run_faithful_mode(char** argv, const Options&) {
    const std::optional<std::string> self = running_executable();
    if (!self) {
        std::fprintf(stderr, "quorvel: cannot tell where this program is installed: %s\n",
                     std::strerror(errno));
        return 1;
    }
    const std::string program = beside(*self, QUORVEL_FAITHFUL_MODE_PROGRAM);
    execv(program.c_str(), argv);
    std::fprintf(stderr, "quorvel: --gfm needs %s, which cannot be run: %s\n", program.c_str(),
                 std::strerror(errno));
    return 1;
}

}  // namespace quorvel_cli
