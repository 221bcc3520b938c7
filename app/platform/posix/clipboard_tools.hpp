// Reading the clipboard through a command-line tool, where the system has no clipboard API
// that a console program can use without a window.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace clip2md::platform::posix {

// A clipboard owner (or the tool that asks it) that hangs must not hang the program; its text
// is then treated as empty.
inline constexpr std::chrono::seconds CLIPBOARD_TIME_LIMIT{5};

// Bytes from the clipboard as its text: "" when they cannot be text (they hold a NUL or are not
// UTF-8).
std::string as_clipboard_text(std::string bytes);

struct ClipboardTool {
    std::vector<std::string> argv;           // prints the clipboard's text on standard output
    std::vector<std::string> env_overrides;  // "NAME=value" for the tool's environment
};

// The output of the first tool in the list that is installed; "" when it fails or the
// clipboard holds no text (output that is not UTF-8, or holds a NUL, is no text). Nothing when
// none of them is installed.
std::optional<std::string> read_clipboard_with(std::span<const ClipboardTool> tools);

}  // namespace clip2md::platform::posix
