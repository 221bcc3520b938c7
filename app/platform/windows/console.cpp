// The Windows console: wide-character I/O on a real console, so that Chinese shows whatever
// the console's code page; plain UTF-8 bytes on a pipe or a file.
#include "platform/console.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <utility>

#include "quorvel/core/windows_utf16.hpp"

namespace clip2md::platform {
namespace {

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

void write_to(DWORD which, std::string_view text) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    if (is_console(handle)) {
        const std::wstring wide = quorvel::core::windows::utf8_to_wide(text);
        std::wstring_view left = wide;
        while (!left.empty()) {
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left.size(), 8192));
            // Never split a surrogate pair between two writes.
            if (chunk < left.size() && IS_HIGH_SURROGATE(left[chunk - 1])) {
                --chunk;
            }
            DWORD written = 0;
            if (!WriteConsoleW(handle, left.data(), chunk, &written, nullptr) || written == 0) {
                return;
            }
            left.remove_prefix(written);
        }
        return;
    }
    while (!text.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(handle, text.data(), chunk, &written, nullptr) || written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
}

// The next piece of input as UTF-8; "" at the end of input.
std::string read_chunk(HANDLE handle, bool console) {
    if (console) {
        std::array<wchar_t, 4096> buffer;
        DWORD got = 0;
        if (!ReadConsoleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                          nullptr)) {
            return {};
        }
        return quorvel::core::windows::wide_to_utf8({buffer.data(), got});
    }
    std::array<char, 4096> buffer;
    DWORD got = 0;
    // A closed pipe reports an error rather than zero bytes; both mean the end.
    if (!ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
        return {};
    }
    return std::string(buffer.data(), got);
}

std::string without_line_end(std::string line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace

void write_out(std::string_view text) {
    write_to(STD_OUTPUT_HANDLE, text);
}

void write_err(std::string_view text) {
    write_to(STD_ERROR_HANDLE, text);
}

bool standard_output_is_terminal() {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && is_console(handle);
}

std::optional<std::string> read_line() {
    static std::string pending;  // input read past the line last returned
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const bool console = is_console(handle);
    for (;;) {
        if (const std::size_t end = pending.find('\n'); end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return without_line_end(std::move(line));
        }
        const std::string chunk = read_chunk(handle, console);
        // Ctrl+Z at the start of a console line is the console's end of input.
        if (chunk.empty() || (console && pending.empty() && chunk.front() == '\x1a')) {
            if (pending.empty()) {
                return std::nullopt;
            }
            return without_line_end(std::exchange(pending, std::string()));
        }
        pending += chunk;
    }
}

}  // namespace clip2md::platform
