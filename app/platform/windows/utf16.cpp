/*
 * Converts between UTF-8 and UTF-16 with two API calls each way: the first measures, the second
 * fills a string of that size.
 */
#include "platform/windows/utf16.hpp"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace clip2md::platform::windows {
namespace {

// The API takes lengths as int, and there -1 means "up to the terminator", so a size that does not
// fit must not be cast.
int checked_length(std::size_t length) {
    if (length > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long for the Windows API");
    }
    return static_cast<int>(length);
}

}  // namespace

std::wstring utf8_to_wide(std::string_view text) {
    // The API fails on a length of zero, so empty text returns early.
    if (text.empty()) {
        return {};
    }
    const int length = checked_length(text.size());
    // With an explicit length, embedded nulls are converted too and no terminator is counted.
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

}  // namespace clip2md::platform::windows
