/*
 * Probes the compositor by opening a Unix stream connection and closing it at once, with nothing
 * sent; a failure at any step reads as unreachable.
 */
#include "platform/linux/wayland_socket.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace clip2md::platform::linux_wayland {

bool compositor_reachable(std::string_view display) {
    std::string path;
    if (display.starts_with('/')) {
        path = display;
    } else {
        const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
        if (runtime_dir == nullptr || *runtime_dir == '\0') {
            return false;
        }
        path = std::string(runtime_dir) + "/" + std::string(display);
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path exactly as long as the array is refused too, which leaves room for the terminating
    // zero that the zeroed address already holds.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace clip2md::platform::linux_wayland
