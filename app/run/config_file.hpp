// The config file: default options for every run, so that a user need not type them each time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/user_settings.hpp"
#include "run/command_line.hpp"

namespace clip2md {

using platform::ConfigConvention;

// Reads an environment variable (UTF-8), nothing when it is not set.
using VariableLookup = std::function<std::optional<std::string>(const std::string&)>;

// Where the config file is, "clip2md/config" in the convention's folder, or why there is none.
ConfigLocation config_location(ConfigConvention convention, const VariableLookup& variable);

// The user's home folder (UTF-8) by which "~" is expanded: HOME, or USERPROFILE on Windows.
std::optional<std::string> home_folder(ConfigConvention convention, const VariableLookup& variable);

// The language of the help and the usage errors (see message_language.hpp).
Language user_language(const VariableLookup& variable, bool system_says_chinese);

// Reads the text of a config file named file (as messages name it): one option a line, by its
// long name, with " = value" when it takes one ("output-dir = ~/notes"); white space around the
// name and the value is dropped; blank lines and lines starting with "#" say nothing. A value
// starting with "~/" (or "~" alone) starts in home instead. A line that is not a good option
// is a usage error naming the file and the line.
ParsedCommandLine parse_config(std::string_view content, std::string_view file,
                               const std::optional<std::string>& home);

}  // namespace clip2md
