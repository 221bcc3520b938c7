#include "platform/environment.hpp"

#include <cstdlib>

#include "quorvel/core/windows_utf16.hpp"

namespace clip2md::platform {

// The wide environment, since the char one is in the ANSI code page, which cannot hold every
// path (a certificate file under a Chinese folder name, say).
std::optional<std::string> environment_variable(const std::string& name) {
    const wchar_t* value = _wgetenv(quorvel::core::windows::utf8_to_wide(name).c_str());
    return value == nullptr ? std::nullopt
                            : std::optional(quorvel::core::windows::wide_to_utf8(value));
}

}  // namespace clip2md::platform
