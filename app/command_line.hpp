// The program's command line: options first or among the addresses, "--" ends the options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace clip2md {

struct Options {
    std::optional<std::string> output_dir;  // UTF-8, as given
    std::optional<std::string> cookies;     // UTF-8, as given
    std::optional<std::string> page;        // UTF-8, as given: a saved page to read
    bool no_open = false;
    bool images = false;
    bool front_matter = false;
    bool gfm = false;
    bool to_stdout = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> addresses;  // texts handled like clipboard texts, in order
};

// One option: what it is called, whether it takes a value, and which field it sets. Adding an
// option is adding a row to OPTION_ROWS and the field it sets.
struct OptionRow {
    char short_name;              // '\0' for none
    std::string_view long_name;   // without the leading "--"
    std::string_view value_name;  // empty for an option that takes no value
    std::string_view help;
    std::variant<bool Options::*, std::optional<std::string> Options::*> field;
};

// In the order that --help lists them.
extern const std::vector<OptionRow> OPTION_ROWS;

struct ParsedCommandLine {
    Options options;
    std::string usage_error;  // empty when the command line is good
};

// Reads the arguments after the program name (UTF-8). A value goes in the next argument or
// after "=" ("--output-dir=DIR"), or right after a short name ("-oDIR"). A lone "-" and every
// argument after "--" is an address. Unless help or the version is asked for, options that
// cannot go together are a usage error: --page with other than one address, --stdout without
// an address or with --images.
ParsedCommandLine parse_command_line(std::span<const std::string> arguments);

// The --help text: usage, what the program does, and every row of OPTION_ROWS.
std::string help_text();

// The --version line.
std::string version_text();

// Standard error's text for a command line that cannot be run.
std::string usage_error_text(std::string_view error);

}  // namespace clip2md
