// Building a Windows command line that a program splits back into the intended arguments.
#pragma once

#include <string>
#include <string_view>

namespace clip2md::platform::windows {

// argument quoted, where needed, by the rules that CommandLineToArgvW and the C runtime use to
// split a command line: in double quotes when it is empty or holds white space or a quote,
// with backslashes doubled before a quote and before the closing quote.
std::wstring quote_argument(std::wstring_view argument);

}  // namespace clip2md::platform::windows
