// Where the messages for the user go: standard output, unless the Markdown itself goes there.
#pragma once

#include <string_view>

#include "platform/console.hpp"
#include "save/save_settings.hpp"

namespace clip2md {

inline void tell_user(const SaveSettings& settings, std::string_view text) {
    if (settings.markdown_to_stdout) {
        platform::write_err(text);
    } else {
        platform::write_out(text);
    }
}

}  // namespace clip2md
