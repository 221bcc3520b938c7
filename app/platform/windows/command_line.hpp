// The command line that shows a folder in Explorer.
#pragma once

#include <string>
#include <string_view>

namespace clip2md::platform::windows {

// "explorer" and the folder in double quotes. Explorer splits its arguments at commas, so the
// folder is quoted whatever it holds (a Windows path never holds a double quote). Backslashes
// at the end are doubled: a program that splits its command line as the C runtime does then
// reads them as they were instead of as an escaped closing quote, and one that takes them
// literally gets the same folder, since Windows reads a run of separators as one.
std::wstring explorer_command_line(std::wstring_view folder);

}  // namespace clip2md::platform::windows
