// Showing a folder in Windows Explorer.
#include "platform/file_manager.hpp"

#include <windows.h>

#include <optional>
#include <string>

#include "platform/windows/command_line.hpp"
#include "quorvel/core/windows_utf16.hpp"

namespace clip2md::platform {
namespace {

// explorer.exe from the Windows folder itself, never one that happens to lie in the current
// folder, which CreateProcess would search first.
std::wstring explorer_path() {
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length > folder.size()) {
        folder.resize(length);
        length = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    folder.resize(length);
    return folder + L"\\explorer.exe";
}

}  // namespace

std::optional<FolderOpenFailure> open_folder(const std::filesystem::path& dir) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    const std::wstring program = explorer_path();
    std::wstring command_line = windows::explorer_command_line((error ? dir : absolute).native());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return FolderOpenFailure{.program_missing = false,
                                 .program = "explorer",
                                 .folder = quorvel::core::windows::wide_to_utf8(dir.native()),
                                 .system_error = GetLastError()};
    }
    // Explorer runs on by itself; nothing here waits for it or keeps hold of it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return std::nullopt;
}

}  // namespace clip2md::platform
