/*
 * Quotes a folder for Explorer, counting its trailing backslashes first so that the same number
 * can be added before the closing quote.
 */
#include "platform/windows/command_line.hpp"

namespace clip2md::platform::windows {

std::wstring explorer_command_line(std::wstring_view folder) {
    std::size_t trailing_backslashes = 0;
    while (trailing_backslashes < folder.size() &&
           folder[folder.size() - 1 - trailing_backslashes] == L'\\') {
        ++trailing_backslashes;
    }
    std::wstring command_line = L"explorer \"";
    command_line += folder;
    command_line.append(trailing_backslashes, L'\\');
    command_line += L'"';
    return command_line;
}

}  // namespace clip2md::platform::windows
