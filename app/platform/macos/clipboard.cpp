// The clipboard on macOS, through pbpaste.
#include "platform/clipboard.hpp"
#include "platform/posix/clipboard_tools.hpp"

namespace clip2md::platform {

std::string read_clipboard() {
    // pbpaste writes in the encoding of its locale, which is not UTF-8 when the console's
    // environment sets none; "-Prefer txt" keeps it to plain text.
    static const posix::ClipboardTool pbpaste{{"pbpaste", "-Prefer", "txt"},
                                              {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"}};
    std::optional<std::string> text = posix::read_clipboard_with({&pbpaste, 1});
    if (!text) {
        throw ClipboardUnreachable("找不到读取剪切板的程序 pbpaste（它随 macOS 一起提供）");
    }
    return *std::move(text);
}

}  // namespace clip2md::platform
