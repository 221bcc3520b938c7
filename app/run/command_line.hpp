// The program's command line: options first or among the addresses, "--" ends the options.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace clip2md {

// The language of --help and of the usage errors.
enum class Language { english, chinese };

// What is wrong with a command line (or the config file, or the cookie file it names), said in
// either language; empty when nothing is.
struct UsageError {
    std::string english;
    std::string chinese;

    bool empty() const { return english.empty(); }
    const std::string& in(Language language) const {
        return language == Language::chinese ? chinese : english;
    }
};

struct Options {
    std::optional<std::string> output_dir;  // UTF-8, as given
    std::optional<std::string> cookies;     // UTF-8, as given
    std::optional<std::string> page;        // UTF-8, as given: a saved page to read
    bool no_open = false;
    bool images = false;
    bool front_matter = false;
    bool gfm = false;
    bool to_stdout = false;
    bool no_config = false;
    bool any_site = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> addresses;  // texts handled like clipboard texts, in order
};

// One option: what it is called, whether it takes a value, and which field it sets. Adding an
// option is adding a row to OPTION_ROWS and the field it sets; --help, the config file and the
// shell completions (whose test compares them with the rows) follow the table.
struct OptionRow {
    char short_name;              // '\0' for none
    std::string_view long_name;   // without the leading "--"
    std::string_view value_name;  // empty for an option that takes no value
    std::string_view help;
    std::string_view help_zh;  // the same in Chinese, for a user whose system speaks it
    std::variant<bool Options::*, std::optional<std::string> Options::*> field;
};

// In the order that --help lists them.
extern const std::vector<OptionRow> OPTION_ROWS;

// The row of the option with this long name, or nullptr.
const OptionRow* find_option(std::string_view long_name);

// The usage error of options that cannot go together (see parse_command_line()), or none.
UsageError conflicting_options(const Options& options);

// Whether the option may stand in the config file: not those that ask for something other than
// saving articles (help, version) nor the one that turns the file off.
bool may_stand_in_config(const OptionRow& row);

// The options of the command line, with those it leaves unset taken from the config file's: a
// flag is set by either, a value comes from the command line when it gives one. The options
// together may conflict where neither did alone (see conflicting_options()).
Options with_config(Options command_line, const Options& config);

struct ParsedCommandLine {
    Options options;
    UsageError usage_error;  // empty when the command line is good
};

// Reads the arguments after the program name (UTF-8). A value goes in the next argument or
// after "=" ("--output-dir=DIR"), or right after a short name ("-oDIR"). A lone "-" and every
// argument after "--" is an address. Unless help or the version is asked for, options that
// cannot go together are a usage error: --page with other than one address, --stdout without
// an address or with --images.
ParsedCommandLine parse_command_line(std::span<const std::string> arguments);

// Where the config file is looked for, as --help tells it: the file (UTF-8), or why there is
// none (a variable not set), with the file empty.
struct ConfigLocation {
    std::string file;
    std::string why_none;
};

// The --help text: usage, what the program does, every row of OPTION_ROWS, and where the config
// file is looked for.
std::string help_text(Language language = Language::english, const ConfigLocation& config = {});

// The --version line.
std::string version_text();

// Standard error's text for a command line that cannot be run, in the language of --help.
std::string usage_error_text(const UsageError& error, Language language = Language::english);

}  // namespace clip2md
