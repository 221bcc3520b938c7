// Shows what a Windows program reads from the clipboard, for the end-to-end tests under wine:
// the CF_UNICODETEXT text as UTF-8 on standard output and status 0, or status 1 when the
// clipboard holds no text. wine takes the X clipboard over a moment after it changes; the tests
// wait with this until it has.
#include <windows.h>

#include <cwchar>
#include <string>

int main() {
    // Another program may have the clipboard open for a moment.
    bool opened = false;
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
        opened = OpenClipboard(nullptr) != 0;
        if (!opened) {
            Sleep(25);
        }
    }
    if (!opened) {
        return 2;
    }
    std::string text;
    bool has_text = false;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
            const int length = static_cast<int>(wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, chars, length, nullptr, 0, nullptr, nullptr);
            text.resize(static_cast<std::size_t>(size));
            WideCharToMultiByte(CP_UTF8, 0, chars, length, text.data(), size, nullptr, nullptr);
            has_text = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
    return has_text ? 0 : 1;
}
