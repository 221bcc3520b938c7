// Windows: the wide command line holds every script; the char arguments hold only the ANSI
// code page's characters.
#include "platform/arguments.hpp"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <memory>

#include "platform/windows/utf16.hpp"

namespace clip2md::platform {
namespace {

struct ArgumentsFree {
    void operator()(wchar_t** arguments) const { LocalFree(arguments); }
};

}  // namespace

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<wchar_t*, ArgumentsFree> wide(
        CommandLineToArgvW(GetCommandLineW(), &count));
    if (!wide) {
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(windows::wide_to_utf8(wide.get()[i]));
    }
    return arguments;
}

}  // namespace clip2md::platform
