// Where the user's settings live and which language the user reads, as each system tells it.
#pragma once

namespace clip2md::platform {

// The system's convention for where a program keeps its settings.
enum class ConfigConvention {
    xdg,      // $XDG_CONFIG_HOME, or ~/.config when it is not set (Linux and the other Unixes)
    macos,    // ~/Library/Application Support
    windows,  // %APPDATA%
};

ConfigConvention config_convention();

// Whether the system's own setting of the user's language, apart from the locale variables, is
// Chinese: the display language on Windows; on the Unixes the locale variables are the setting.
bool system_language_is_chinese();

}  // namespace clip2md::platform
