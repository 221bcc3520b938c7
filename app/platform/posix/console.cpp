// The console on systems whose terminals take UTF-8 bytes as they are.
#include "platform/console.hpp"

#include <errno.h>
#include <unistd.h>

#include <iostream>

namespace clip2md::platform {
namespace {

// Written straight to the descriptor, unbuffered, so every call is also a flush.
void write_all(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // nowhere left to report to
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void write_out(std::string_view text) {
    write_all(STDOUT_FILENO, text);
}

void write_err(std::string_view text) {
    write_all(STDERR_FILENO, text);
}

bool standard_output_is_terminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

std::optional<std::string> read_line() {
    std::string line;
    if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();  // input typed or piped from Windows
    }
    return line;
}

}  // namespace clip2md::platform
