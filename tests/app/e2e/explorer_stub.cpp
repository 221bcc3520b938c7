// Stands in for Explorer when the end-to-end tests run the Windows build: appends the command
// line it was started with, in UTF-8, as one line to the file that CLIP2MD_E2E_EXPLORER_RECORD
// names, and ends.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    const wchar_t* record = _wgetenv(L"CLIP2MD_E2E_EXPLORER_RECORD");
    if (record == nullptr) {
        return 2;
    }
    const wchar_t* command_line = GetCommandLineW();
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, command_line, -1, nullptr, 0, nullptr, nullptr);
    std::string line(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, command_line, -1, line.data(), size, nullptr, nullptr);
    line.back() = '\n';  // in place of the terminating NUL
    std::FILE* out = _wfopen(record, L"ab");
    if (out == nullptr) {
        return 1;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
