#include "platform/owner_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace clip2md::platform {

namespace {

// The first line of the file: a lock is only as good as the machine that judges it, and over
// a network file system mounted without locking, another machine's lock looks free here.
std::string host_line() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return std::string(name) + "\n";
}

}  // namespace

OwnerLock::OwnerLock(std::filesystem::path path) : path_(std::move(path)) {
    const int descriptor = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category());
    }
    handle_ = descriptor;
    // The record follows the lock: a file without it is one still being made, which nobody
    // takes over. Without a lock (a file system that has none) it never gets one.
    if (::flock(descriptor, LOCK_EX) == 0) {
        const std::string record = host_line() + std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(descriptor, record.data(), record.size());
    }
}

std::optional<OwnerLock> OwnerLock::take_abandoned(std::filesystem::path path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        return std::nullopt;
    }
    const std::string host = host_line();
    std::string record(host.size(), '\0');
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 ||
        ::pread(descriptor, record.data(), record.size(), 0) != static_cast<ssize_t>(host.size()) ||
        record != host) {
        ::close(descriptor);
        return std::nullopt;
    }
    return OwnerLock(std::move(path), descriptor);
}

OwnerLock::~OwnerLock() {
    if (handle_ != NO_HANDLE) {
        ::unlink(path_.c_str());
        ::close(static_cast<int>(handle_));
    }
}

}  // namespace clip2md::platform
