// Whether a Wayland compositor can be reached, without a Wayland client library.
#pragma once

#include <string_view>

namespace clip2md::platform::linux_wayland {

// Whether a compositor accepts a connection on the socket that display (the value of
// WAYLAND_DISPLAY) names: an absolute path, or a name in XDG_RUNTIME_DIR, as Wayland clients
// take it.
bool compositor_reachable(std::string_view display);

}  // namespace clip2md::platform::linux_wayland
