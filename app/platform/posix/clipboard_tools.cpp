#include "platform/posix/clipboard_tools.hpp"

#include <atomic>
#include <chrono>

#include "platform/console.hpp"
#include "platform/posix/child_process.hpp"
#include "utf8.hpp"

namespace clip2md::platform::posix {
namespace {

// A tool that hangs (say, waiting for a clipboard owner that never answers) must not hang the
// program; its text is then treated as empty.
constexpr std::chrono::seconds tool_time_limit{5};

}  // namespace

std::string read_clipboard_with(std::span<const ClipboardTool> tools,
                                std::string_view install_hint) {
    for (const ClipboardTool& tool : tools) {
        if (std::optional<std::string> text =
                capture_output(tool.argv, tool.env_overrides, tool_time_limit)) {
            // An owner that offers no text (an image, say) may still answer a request for text
            // with its own data: bytes that cannot be text mean that there is no text.
            if (text->find('\0') != std::string::npos || !is_well_formed_utf8(*text)) {
                return std::string();
            }
            return *std::move(text);
        }
    }
    static std::atomic_flag hint_given = ATOMIC_FLAG_INIT;
    if (!hint_given.test_and_set()) {
        write_err(install_hint);
    }
    return std::string();
}

}  // namespace clip2md::platform::posix
