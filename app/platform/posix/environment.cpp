#include "platform/environment.hpp"

#include <cstdlib>

namespace clip2md::platform {

// Values are bytes here; the program's variables (paths, numbers) are taken as UTF-8.
std::optional<std::string> environment_variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

}  // namespace clip2md::platform
