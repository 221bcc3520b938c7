// The Windows clipboard, read as Unicode text.
#include "platform/clipboard.hpp"

#include <windows.h>

#include <cwchar>

#include "quorvel/core/windows_utf16.hpp"

namespace clip2md::platform {
namespace {

// Another program may hold the clipboard open for a moment (while it copies, say).
constexpr int OPEN_ATTEMPTS = 10;
constexpr DWORD RETRY_PAUSE_MS = 25;

bool open_clipboard() {
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        if (OpenClipboard(nullptr)) {
            return true;
        }
        Sleep(RETRY_PAUSE_MS);
    }
    return false;
}

}  // namespace

std::string read_clipboard() {
    if (!open_clipboard()) {
        return {};
    }
    std::string text;
    // Windows offers CF_UNICODETEXT for text copied in any of its text formats.
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
            const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
            text = quorvel::core::windows::wide_to_utf8({chars, wcsnlen(chars, capacity)});
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace clip2md::platform
