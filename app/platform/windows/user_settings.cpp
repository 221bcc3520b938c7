/*
 * Reports the Windows config convention and display language.
 */
#include "platform/user_settings.hpp"

#include <windows.h>

namespace clip2md::platform {

ConfigConvention config_convention() {
    return ConfigConvention::windows;
}

bool system_language_is_chinese() {
    // The primary language leaves out the region.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
}

}  // namespace clip2md::platform
