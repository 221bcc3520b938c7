// The X11 CLIPBOARD selection, asked for in this process: starting a clipboard tool for every
// article costs several times what the X server's round trips do.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace clip2md::platform::linux_x11 {

// The clipboard's text, as its owner hands it over: bytes it labels UTF8_STRING as they are,
// Latin-1 STRING converted to UTF-8; "" when the clipboard has no owner, its owner offers no
// text, or does not answer within time_limit. Nothing when no X display can be reached.
std::optional<std::string> read_clipboard_text(std::chrono::milliseconds time_limit);

// Whether the X server that DISPLAY names accepts a connection.
bool display_reachable();

}  // namespace clip2md::platform::linux_x11
