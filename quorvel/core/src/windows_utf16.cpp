/*
 * Converts text between UTF-8 and the UTF-16 of the Windows API, and uses that to read the command
 * line as UTF-8. Each conversion calls the API twice, first to measure and then to fill a string
 * of that size.
 */
#include "quorvel/core/windows_utf16.hpp"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace quorvel::core::windows {
namespace {

int checked_length(std::size_t length) {
    if (length > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long for the Windows API");
    }
    return static_cast<int>(length);
}

// CommandLineToArgvW returns the array and its strings as one block, so a single LocalFree
// releases both.
struct ArgumentsFree {
    void operator()(wchar_t** arguments) const { LocalFree(arguments); }
};

}  // namespace

std::wstring utf8_to_wide(std::string_view text) {
    // The API reports a length of zero as an error, so empty text never reaches it.
    if (text.empty()) {
        return {};
    }
    const int length = checked_length(text.size());
    // With an explicit length the view needs no terminator, and none is counted in the result.
    const int wide_length = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), wide_length);
    return wide;
}

std::string wide_to_utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = checked_length(text.size());
    const int narrow_length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(narrow_length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), narrow_length, nullptr,
                        nullptr);
    return narrow;
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<wchar_t*, ArgumentsFree> wide(
        CommandLineToArgvW(GetCommandLineW(), &count));
    // `argv` serves only when the split fails; an `argc` of 0 then gives an empty range.
    if (!wide) {
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(wide_to_utf8(wide.get()[i]));
    }
    return arguments;
}

}  // namespace quorvel::core::windows
