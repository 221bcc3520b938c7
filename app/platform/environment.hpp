// Environment variables, read as UTF-8 whatever the system's own form.
#pragma once

#include <optional>
#include <string>

namespace clip2md::platform {

// The value of the variable called name (ASCII), in UTF-8; nothing when it is not set.
std::optional<std::string> environment_variable(const std::string& name);

}  // namespace clip2md::platform
