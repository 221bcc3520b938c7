// Page decoding through the Windows code-page conversion (libxml2 on Windows has no iconv, and
// decoding here keeps every system on the same charset table).
#include "platform/charset.hpp"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/charset_table.hpp"
#include "platform/windows/utf16.hpp"

namespace clip2md::platform {
namespace {

constexpr wchar_t replacement_character = 0xFFFD;
constexpr std::size_t longest_character = 4;  // bytes, in any of the table's charsets

// bytes converted in one piece; nothing when any of them is invalid in the code page.
std::optional<std::wstring> convert_strictly(UINT code_page, std::string_view bytes) {
    const int length = static_cast<int>(bytes.size());
    const int wide_length =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (wide_length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(),
                        wide_length);
    return wide;
}

// One character at a time: at each position the shortest valid character, or U+FFFD for one
// byte that starts none. Only used once the text is known to hold invalid bytes.
std::wstring convert_leniently(UINT code_page, std::string_view bytes) {
    std::wstring wide;
    while (!bytes.empty()) {
        std::size_t taken = 0;
        for (std::size_t length = 1; length <= std::min(longest_character, bytes.size());
             ++length) {
            if (auto character = convert_strictly(code_page, bytes.substr(0, length))) {
                wide += *character;
                taken = length;
                break;
            }
        }
        if (taken == 0) {
            wide += replacement_character;
            taken = 1;
        }
        bytes.remove_prefix(taken);
    }
    return wide;
}

}  // namespace

std::string decode_to_utf8(std::string_view bytes, std::string_view charset) {
    const detail::Charset* known = detail::find_charset(charset);
    if (known == nullptr || !IsValidCodePage(known->windows_code_page)) {
        throw UnknownCharset("unknown charset: " + std::string(charset));
    }
    if (bytes.empty()) {
        return {};
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("page too large to decode");
    }
    std::optional<std::wstring> wide = convert_strictly(known->windows_code_page, bytes);
    return windows::wide_to_utf8(wide ? *wide : convert_leniently(known->windows_code_page, bytes));
}

}  // namespace clip2md::platform
