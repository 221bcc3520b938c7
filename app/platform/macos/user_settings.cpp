/*
 * Answers both questions with constants; nothing on the system is consulted.
 */
#include "platform/user_settings.hpp"

namespace clip2md::platform {

ConfigConvention config_convention() {
    return ConfigConvention::macos;
}

bool system_language_is_chinese() {
    return false;
}

}  // namespace clip2md::platform
