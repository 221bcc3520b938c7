// The clipboard on Linux desktops, through the tools of the running display server.
#include <cstdlib>
#include <vector>

#include "platform/clipboard.hpp"
#include "platform/posix/clipboard_tools.hpp"

namespace clip2md::platform {

std::string read_clipboard() {
    std::vector<posix::ClipboardTool> tools;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') {
        // "--type text" so that an image on the clipboard reads as no text rather than as bytes.
        tools.push_back({{"wl-paste", "--no-newline", "--type", "text"}, {}});
    }
    tools.push_back({{"xclip", "-selection", "clipboard", "-o"}, {}});
    tools.push_back({{"xsel", "--clipboard", "--output"}, {}});
    return posix::read_clipboard_with(
        tools, "找不到读取剪切板的程序：请安装 wl-clipboard、xclip 或 xsel 中的一个\n");
}

}  // namespace clip2md::platform
