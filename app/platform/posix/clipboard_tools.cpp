#include "platform/posix/clipboard_tools.hpp"

#include "platform/posix/child_process.hpp"
#include "quorvel/core/utf8.hpp"

namespace clip2md::platform::posix {

using quorvel::core::is_well_formed_utf8;

std::string as_clipboard_text(std::string bytes) {
    // An owner that offers no text (an image, say) may still answer a request for text with
    // its own data: bytes that cannot be text mean that there is no text.
    if (bytes.find('\0') != std::string::npos || !is_well_formed_utf8(bytes)) {
        return std::string();
    }
    return bytes;
}

std::optional<std::string> read_clipboard_with(std::span<const ClipboardTool> tools) {
    for (const ClipboardTool& tool : tools) {
        if (std::optional<std::string> text =
                capture_output(tool.argv, tool.env_overrides, CLIPBOARD_TIME_LIMIT)) {
            return as_clipboard_text(*std::move(text));
        }
    }
    return std::nullopt;
}

}  // namespace clip2md::platform::posix
