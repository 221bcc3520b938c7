// The clipboard on Linux desktops: asked of the X server directly, or through the tools of the
// running display server.
#include <cstdlib>
#include <vector>

#include "platform/clipboard.hpp"
#include "platform/linux/x11_clipboard.hpp"
#include "platform/posix/clipboard_tools.hpp"

namespace clip2md::platform {

std::string read_clipboard() {
    std::vector<posix::ClipboardTool> tools;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') {
        // A Wayland compositor's clipboard is its own; the X server of its X programs may not
        // see what native programs copy, so its tool comes first.
        // "--type text" so that an image on the clipboard reads as no text rather than as bytes.
        tools.push_back({{"wl-paste", "--no-newline", "--type", "text"}, {}});
    } else if (std::optional<std::string> text =
                   linux_x11::read_clipboard_text(posix::clipboard_time_limit)) {
        return posix::as_clipboard_text(*std::move(text));
    }
    tools.push_back({{"xclip", "-selection", "clipboard", "-o"}, {}});
    tools.push_back({{"xsel", "--clipboard", "--output"}, {}});
    return posix::read_clipboard_with(
        tools, "找不到读取剪切板的程序：请安装 wl-clipboard、xclip 或 xsel 中的一个\n");
}

}  // namespace clip2md::platform
