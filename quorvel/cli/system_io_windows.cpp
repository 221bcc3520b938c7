// Windows: the C library's streams start in text mode, and the char arguments and file names
// are in the ANSI code page, which cannot hold every name; the wide ones can.
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "system_io.hpp"

namespace quorvel_cli {
namespace {

std::string to_utf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();  // the terminating NUL
    return text;
}

std::wstring to_wide(const std::string& text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    return wide;
}

struct ArgumentsFree {
    void operator()(wchar_t** arguments) const { LocalFree(arguments); }
};

}  // namespace

void use_binary_stdio() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<wchar_t*, ArgumentsFree> wide(
        CommandLineToArgvW(GetCommandLineW(), &count));
    if (!wide) {
        return std::vector<std::string>(argv + 1, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(to_utf8(wide.get()[i]));
    }
    return arguments;
}

std::FILE* open_for_reading(const std::string& utf8_name) {
    const std::wstring name = to_wide(utf8_name);
    if (name.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(name.c_str(), L"rb");
}

std::size_t regular_file_size(std::FILE* file) {
    struct _stat64 status = {};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG ||
        status.st_size < 0) {
        return 0;
    }
    return static_cast<std::size_t>(status.st_size);
}

// Files are read into memory here: mapping them would be a second way of reading input, kept
// for a system on which nothing times the filter.
std::optional<std::string_view> map_rest_of_file(std::FILE*) {
    return std::nullopt;
}

bool system_language_is_chinese() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
}

}  // namespace quorvel_cli
