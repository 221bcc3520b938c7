// Windows: the C library's streams start in text mode, and the char arguments and file names
// are in the ANSI code page, which cannot hold every name; the wide ones can.
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "quorvel/core/windows_utf16.hpp"
#include "system_io.hpp"

namespace quorvel_cli {

void use_binary_stdio() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return quorvel::core::windows::utf8_arguments(argc, argv);
}

std::FILE* open_for_reading(const std::string& utf8_name) {
    const std::wstring name = quorvel::core::windows::utf8_to_wide(utf8_name);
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
