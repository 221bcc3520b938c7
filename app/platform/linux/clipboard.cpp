// The clipboard on Linux desktops: asked of the X server directly, or through the tools of the
// running display server.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/clipboard.hpp"
#include "platform/linux/wayland_socket.hpp"
#include "platform/linux/x11_clipboard.hpp"
#include "platform/posix/clipboard_tools.hpp"

namespace clip2md::platform {
namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// What stops the clipboard from being read, each source's reason in turn.
class Obstacles {
  public:
    void add(std::string_view reason) {
        if (!text_.empty()) {
            text_ += "；";
        }
        text_ += reason;
    }
    [[noreturn]] void report() const { throw ClipboardUnreachable(text_); }

  private:
    std::string text_;
};

// Through XWayland, whose X server may not see what native Wayland programs copy: the tools,
// which ask it as any X program does.
std::string read_through_xwayland(std::string_view display, Obstacles& obstacles) {
    if (display.empty()) {
        obstacles.add("DISPLAY 未设置，没有 X 显示可用");
        obstacles.report();
    }
    if (!linux_x11::display_reachable()) {
        obstacles.add("连接不到 X 显示 " + std::string(display));
        obstacles.report();
    }
    static const posix::ClipboardTool x_tools[] = {
        {{"xclip", "-selection", "clipboard", "-o"}, {}},
        {{"xsel", "--clipboard", "--output"}, {}},
    };
    std::optional<std::string> text = posix::read_clipboard_with(x_tools);
    if (!text) {
        obstacles.add("找不到 xclip 或 xsel，请安装其中一个");
        obstacles.report();
    }
    return *std::move(text);
}

}  // namespace

std::string read_clipboard() {
    const std::string_view wayland = variable("WAYLAND_DISPLAY");
    const std::string_view display = variable("DISPLAY");
    if (wayland.empty()) {
        if (std::optional<std::string> text =
                linux_x11::read_clipboard_text(posix::CLIPBOARD_TIME_LIMIT)) {
            return posix::as_clipboard_text(*std::move(text));
        }
        throw ClipboardUnreachable(display.empty()
                                       ? "DISPLAY 和 WAYLAND_DISPLAY 都未设置，没有可连接的 X "
                                         "显示或 Wayland 合成器"
                                       : "连接不到 X 显示 " + std::string(display));
    }
    // A Wayland compositor's clipboard is its own, so its tool comes first.
    Obstacles obstacles;
    if (!linux_wayland::compositor_reachable(wayland)) {
        obstacles.add("连接不到 Wayland 合成器 " + std::string(wayland));
        return read_through_xwayland(display, obstacles);
    }
    // "--type text" so that an image on the clipboard reads as no text rather than as bytes.
    static const posix::ClipboardTool wl_paste{{"wl-paste", "--no-newline", "--type", "text"}, {}};
    if (std::optional<std::string> text = posix::read_clipboard_with({&wl_paste, 1})) {
        return *std::move(text);
    }
    obstacles.add("找不到 wl-paste，请安装 wl-clipboard");
    std::string text = read_through_xwayland(display, obstacles);
    if (text.empty()) {
        // Compositors hand what native programs copy to an X program only while one of its
        // windows has the focus: an empty text is as likely a refusal as an empty clipboard.
        obstacles.add("通过 XWayland 没有读到文字");
        obstacles.report();
    }
    return text;
}

}  // namespace clip2md::platform
