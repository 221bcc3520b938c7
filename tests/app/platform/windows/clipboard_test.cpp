// read_clipboard through the Win32 clipboard: the text another program put there as
// CF_UNICODETEXT, also when that program still holds the clipboard open for a moment.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/clipboard.hpp"

namespace clip2md::platform {
namespace {

using namespace std::chrono_literals;

// Puts text on the clipboard as a program does when the user copies it.
void copy_to_clipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    CloseClipboard();
}

class WindowsClipboard : public testing::Test {
  protected:
    ~WindowsClipboard() override {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
};

TEST_F(WindowsClipboard, GivesTheCopiedTextAsUtf8) {
    for (const std::wstring& text :
         {std::wstring(L"https://blog.csdn.net/qq_39487/article/details/107908311"),
          std::wstring(L"推荐一篇好文：链接\r\n第二行 \U0001F600"), std::wstring()}) {
        copy_to_clipboard(text);
        const std::u8string expected = std::filesystem::path(text).u8string();
        EXPECT_EQ(read_clipboard(), std::string(expected.begin(), expected.end()));
    }
}

TEST_F(WindowsClipboard, WithoutTextItIsEmpty) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(read_clipboard(), "");
}

TEST_F(WindowsClipboard, WaitsBrieflyForAnotherHolderToCloseIt) {
    copy_to_clipboard(L"剪切板");
    // Another thread stands for another program: while it has the clipboard open, this one
    // cannot open it.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([opened] {
        if (OpenClipboard(nullptr)) {
            SetEvent(opened);
            std::this_thread::sleep_for(100ms);
            CloseClipboard();
        }
    });
    const bool held = WaitForSingleObject(opened, 5000) == WAIT_OBJECT_0;
    const std::string text = read_clipboard();
    holder.join();
    CloseHandle(opened);
    ASSERT_TRUE(held) << "the other thread could not open the clipboard";
    EXPECT_EQ(text, "剪切板");
}

}  // namespace
}  // namespace clip2md::platform
