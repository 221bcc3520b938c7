// Which language a program's messages are in, from the user's settings: one rule for both
// programs, so that they speak alike on one machine.
#pragma once

#include <optional>
#include <string>

namespace message_language {

// Chinese when the first of LC_ALL, LC_MESSAGES and LANG that is set (and not empty) starts with
// "zh", as a POSIX program's messages follow it; when none is set, Chinese when the system's own
// setting says so (the display language on Windows). variable(name) gives a variable's value,
// nothing when it is not set.
template <typename VariableLookup>
bool is_chinese(const VariableLookup& variable, bool system_says_chinese) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const std::optional<std::string> value = variable(name); value && !value->empty()) {
            return value->starts_with("zh");
        }
    }
    return system_says_chinese;
}

}  // namespace message_language
