/*
 * Reads the arguments into Options and builds the help, version and usage error texts. OPTION_ROWS
 * drives both parsing and help, so the two stay in step. parse_command_line splits an argument
 * into a name and an inline value, finds the row, and has apply set the field the row points to.
 * Usage errors travel as strings, empty meaning success; the first one ends the parsing, and
 * conflicts between options are checked after the last argument.
 */
#include "command_line.hpp"

#include <algorithm>

namespace clip2md {

// The type of the field decides how an option is parsed: a bool member makes it a flag, an
// optional string makes it require a value. value_name only feeds the help and the error texts, so
// it must be filled in exactly for the rows with a string field.
const std::vector<OptionRow> OPTION_ROWS{
    {'o', "output-dir", "DIR",
     "where the files go (created if missing); default: the current folder", &Options::output_dir},
    {'\0', "no-open", "", "never open the folder (batch mode never opens it anyway)",
     &Options::no_open},
    {'\0', "images", "",
     "save the article's images beside the file, in the folder NAME.assets, and point the file "
     "at them",
     &Options::images},
    {'\0', "front-matter", "",
     "start the file with YAML front matter: the title, the address and when it was saved",
     &Options::front_matter},
    {'\0', "gfm", "",
     "write the body as CommonMark with GitHub's tables, keeping the page's structure (nested "
     "lists, tables, code with its language, images, formulas)",
     &Options::gfm},
    {'\0', "cookies", "FILE",
     "send cookies from a Netscape-format cookie file (the format that browsers' cookie-export "
     "extensions and curl write); never written back",
     &Options::cookies},
    {'\0', "page", "FILE",
     "read the page from FILE, saved from the browser (HTML only), instead of downloading it; "
     "the one ADDRESS given is the page's address, which picks the site and resolves its "
     "links. For pages behind a verification or a login",
     &Options::page},
    {'\0', "stdout", "",
     "write the Markdown to standard output instead of a file, and the messages to standard "
     "error; needs an ADDRESS, not with --images",
     &Options::to_stdout},
    {'h', "help", "", "show this help and exit", &Options::help},
    {'V', "version", "", "show the version and exit", &Options::version},
};

namespace {

constexpr std::string_view USAGE_LINE = "Usage: clip2md [OPTIONS] [ADDRESS...]\n";

constexpr std::string_view DESCRIPTION =
    "Saves web articles (CSDN, bbsmax, cnblogs, Zhihu columns, WeChat official accounts) as\n"
    "Markdown files named after their titles.\n"
    "\n"
    "  no ADDRESS            save the article whose address is on the clipboard, then wait for\n"
    "                        Enter and do it again, until the end of input\n"
    "  ADDRESS...            save each article, then exit: status 0 if every article was saved,\n"
    "                        1 if any failed, 2 for a usage error\n"
    "\n"
    "An ADDRESS is read like a clipboard text: the address is taken out of the text around it.\n"
    "\n"
    "Options:\n";

// Where the help text of an option starts, after its names.
constexpr std::size_t HELP_COLUMN = 24;
// The widest line of the help, as the description above the options is laid out.
constexpr std::size_t HELP_WIDTH = 92;

// Appends help, which starts at HELP_COLUMN, in words: a word that would pass HELP_WIDTH starts
// a line of its own at the column.
void append_wrapped(std::string& text, std::string_view help) {
    // Counts bytes, which match screen columns only while the help texts are ASCII.
    std::size_t column = HELP_COLUMN;
    bool first = true;
    while (!help.empty()) {
        const std::size_t space = help.find(' ');
        const std::string_view word = help.substr(0, space);
        help = space == std::string_view::npos ? std::string_view() : help.substr(space + 1);
        if (first) {
            // The caller has already padded the line to HELP_COLUMN, so the first word needs
            // neither a space nor a width check.
            first = false;
        } else if (column + 1 + word.size() > HELP_WIDTH) {
            // The 1 is the space before the word: at column 85 a word of 6 ends at 92 and fits,
            // while one of 7 would reach 93 and wraps.
            text += '\n';
            text.append(HELP_COLUMN, ' ');
            column = HELP_COLUMN;
        } else {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
    }
}

// The whole name must match, so an abbreviation such as "--out" is unknown. The pointer refers to
// the row in OPTION_ROWS; null means no such option.
const OptionRow* find_long(std::string_view name) {
    const auto row = std::find_if(OPTION_ROWS.begin(), OPTION_ROWS.end(),
                                  [name](const OptionRow& r) { return r.long_name == name; });
    return row == OPTION_ROWS.end() ? nullptr : &*row;
}

// Case matters: "-V" shows the version, while "-v" is unknown.
const OptionRow* find_short(char name) {
    const auto row = std::find_if(OPTION_ROWS.begin(), OPTION_ROWS.end(),
                                  [name](const OptionRow& r) { return r.short_name == name; });
    return row == OPTION_ROWS.end() ? nullptr : &*row;
}

// Gives "-o, --output-dir" for a row with a short name and "--gfm" for one without.
std::string names_of(const OptionRow& row) {
    std::string names;
    if (row.short_name != '\0') {
        names += '-';
        names += row.short_name;
        names += ", ";
    }
    names += "--";
    names += row.long_name;
    return names;
}

// Sets the row's field from one argument; the value, when the row takes one, comes inline or
// from the next argument. Returns the usage error, or nothing.
std::string apply(const OptionRow& row, std::string_view spelled,
                  std::optional<std::string> inline_value,
                  std::span<const std::string>::iterator& next,
                  std::span<const std::string>::iterator end, Options& options) {
    if (const auto* flag = std::get_if<bool Options::*>(&row.field)) {
        // This refuses "--gfm=yes", and also bundled short flags: "-hV" arrives as "-h" with the
        // value "V".
        if (inline_value) {
            return "option " + std::string(spelled) + " takes no value";
        }
        options.*(*flag) = true;
        return {};
    }
    if (!inline_value) {
        if (next == end) {
            return "option " + std::string(spelled) + " needs a value " +
                   std::string(row.value_name);
        }
        // next is the parsing loop's own iterator, so advancing it keeps the value from being read
        // again as an argument. The value is taken whatever it looks like: "--page --gfm" names a
        // file "--gfm".
        inline_value = *next++;
    }
    // Catches both "--page=" and an empty next argument.
    if (inline_value->empty()) {
        return "option " + std::string(spelled) + " needs a value " + std::string(row.value_name);
    }
    // A repeated option overwrites the earlier value, so the last one wins.
    options.*std::get<std::optional<std::string> Options::*>(row.field) = std::move(*inline_value);
    return {};
}

// The usage error of options that cannot go together, or "".
std::string conflicting_options(const Options& options) {
    // Help and version win over conflicts, so "--stdout --help" is no error.
    if (options.help || options.version) {
        return {};
    }
    if (options.page && options.addresses.size() != 1) {
        return "option --page needs exactly one ADDRESS, the saved page's address";
    }
    if (options.to_stdout && options.addresses.empty()) {
        return "option --stdout needs an ADDRESS";
    }
    if (options.to_stdout && options.images) {
        return "option --stdout cannot be used with --images";
    }
    return {};
}

}  // namespace

ParsedCommandLine parse_command_line(std::span<const std::string> arguments) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    bool options_ended = false;
    for (auto at = arguments.begin(); at != arguments.end();) {
        // Advancing before the argument is handled leaves at on the next one, where apply looks
        // for a separate value.
        const std::string& argument = *at++;
        // An empty argument also counts as an address, and the size test makes reading argument[1]
        // below valid.
        if (options_ended || argument.size() < 2 || argument[0] != '-') {
            options.addresses.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        const OptionRow* row = nullptr;
        std::string_view spelled = argument;
        std::optional<std::string> inline_value;
        if (argument[1] == '-') {
            // Only the first "=" splits, so "--page=a=b" has the value "a=b".
            const std::size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                spelled = spelled.substr(0, equals);
                inline_value = argument.substr(equals + 1);
            }
            row = find_long(spelled.substr(2));
        } else {
            // "-oDIR" becomes "-o" with the value "DIR". "=" has no special meaning here: "-o=DIR"
            // gives "=DIR".
            spelled = spelled.substr(0, 2);
            row = find_short(argument[1]);
            if (argument.size() > 2) {
                inline_value = argument.substr(2);
            }
        }
        if (row == nullptr) {
            parsed.usage_error = "unknown option " + std::string(spelled);
            return parsed;
        }
        // spelled is a view into the argument, so error texts name the option as the user typed
        // it, without its value.
        parsed.usage_error =
            apply(*row, spelled, std::move(inline_value), at, arguments.end(), options);
        if (!parsed.usage_error.empty()) {
            return parsed;
        }
    }
    // Has to wait for the end of the loop, because addresses may follow the options that need
    // them.
    parsed.usage_error = conflicting_options(options);
    return parsed;
}

std::string help_text() {
    std::string text(USAGE_LINE);
    text += DESCRIPTION;
    for (const OptionRow& row : OPTION_ROWS) {
        // "  -o, --output-dir DIR" is 22 characters long and gets 2 spaces to reach HELP_COLUMN;
        // at 24 or more there would be no gap left before the help.
        std::string names = "  " + names_of(row);
        if (!row.value_name.empty()) {
            names += ' ';
            names += row.value_name;
        }
        // A name too long for its column puts the help on a line of its own.
        names += names.size() < HELP_COLUMN ? std::string(HELP_COLUMN - names.size(), ' ')
                                            : "\n" + std::string(HELP_COLUMN, ' ');
        text += names;
        append_wrapped(text, row.help);
        text += '\n';
    }
    return text;
}

// CLIP2MD_VERSION must be a macro for a string literal, since it is joined to its neighbours at
// compile time.
std::string version_text() {
    return "clip2md " CLIP2MD_VERSION "\n";
}

// error comes without a line feed, as parse_command_line returns it; the line end is added here.
std::string usage_error_text(std::string_view error) {
    std::string text = "clip2md: ";
    text += error;
    text += "\n";
    text += USAGE_LINE;
    text += "Try 'clip2md --help' for more information.\n";
    return text;
}

}  // namespace clip2md
