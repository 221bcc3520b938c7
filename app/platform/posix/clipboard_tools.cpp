#include "platform/posix/clipboard_tools.hpp"

#include <atomic>
#include <chrono>

#include "platform/console.hpp"
#include "platform/posix/child_process.hpp"
#include "utf8.hpp"

namespace clip2md::platform::posix {

std::string as_clipboard_text(std::string bytes) {
    // An owner that offers no text (an image, say) may still answer a request for text with
    // its own data: bytes that cannot be text mean that there is no text.
    if (bytes.find('\0') != std::string::npos || !is_well_formed_utf8(bytes)) {
        return std::string();
    }
    return bytes;
}

std::string read_clipboard_with(std::span<const ClipboardTool> tools,
                                std::string_view install_hint) {
    for (const ClipboardTool& tool : tools) {
        if (std::optional<std::string> text =
                capture_output(tool.argv, tool.env_overrides, clipboard_time_limit)) {
            return as_clipboard_text(*std::move(text));
        }
    }
    static std::atomic_flag hint_given = ATOMIC_FLAG_INIT;
    if (!hint_given.test_and_set()) {
        write_err(install_hint);
    }
    return std::string();
}

}  // namespace clip2md::platform::posix
