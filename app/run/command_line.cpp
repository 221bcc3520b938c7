/*
 * Turns command-line arguments into Options, fills gaps from the config file's options, and writes
 * the help and usage texts. One table, OPTION_ROWS, drives all of it: each row ties an option's
 * names and help texts to a member of Options. parse_command_line() finds the row of each option,
 * lets apply() set the member, and checks the combination once all arguments are read.
 * with_config() and help_text() walk the same rows, so parsing, merging and help stay in step.
 */
#include "run/command_line.hpp"

#include <algorithm>

namespace clip2md {

// The type of the member pointer decides how an option behaves: a bool is a flag, an optional
// string takes a value. '\0' stands for no short name, and the rows appear in the help in this
// order. A new row is parsed, merged and shown without further code, but one that concerns a
// single run must also be named in may_stand_in_config().
const std::vector<OptionRow> OPTION_ROWS{
    {'o', "output-dir", "DIR",
     "where the files go (created if missing); default: the current folder",
     "文件保存到的文件夹（没有时创建）；默认为当前文件夹", &Options::output_dir},
    {'\0', "no-open", "", "never open the folder (batch mode never opens it anyway)",
     "不在文件管理器中打开文件夹（给出网址时本来就不打开）", &Options::no_open},
    {'\0', "images", "",
     "save the article's images beside the file, in the folder NAME.assets, and point the file "
     "at them",
     "把文章的图片保存在文件旁的 NAME.assets 文件夹中，并让文件指向它们", &Options::images},
    {'\0', "front-matter", "",
     "start the file with YAML front matter: the title, the address and when it was saved",
     "在文件开头写入 YAML 前言：标题、网址和保存的时间", &Options::front_matter},
    {'\0', "gfm", "",
     "write the body as CommonMark with GitHub's tables, keeping the page's structure (nested "
     "lists, tables, code with its language, images, formulas)",
     "正文写成带 GitHub 表格的 CommonMark，保留网页的结构（嵌套列表、表格、带语言的代码、"
     "图片、公式）",
     &Options::gfm},
    {'\0', "cookies", "FILE",
     "send cookies from a Netscape-format cookie file (the format that browsers' cookie-export "
     "extensions and curl write); never written back",
     "发送 Netscape 格式的 Cookie 文件（浏览器的 Cookie 导出扩展和 curl 写的格式）中的 "
     "Cookie；不会写回",
     &Options::cookies},
    {'\0', "any-site", "",
     "save articles of any site too: an address outside the supported sites is downloaded as "
     "theirs are and a general article finder takes its title and body; a supported site's "
     "page whose title or body its selectors miss goes to the finder as well",
     "也保存任何网站的文章：不在支持列表中的网址照样下载，由通用的正文识别取出标题和正文；"
     "支持的网站若按规则找不到标题或正文，也交给通用的正文识别",
     &Options::any_site},
    {'\0', "page", "FILE",
     "read the page from FILE, saved from the browser (HTML only), instead of downloading it; "
     "the one ADDRESS given is the page's address, which picks the site and resolves its "
     "links. For pages behind a verification or a login",
     "从浏览器保存的文件 FILE（只限 HTML）读网页，不下载；给出的唯一网址是这个网页的网址，"
     "用来选择网站、解析其中的链接。用于需要验证或登录的网页",
     &Options::page},
    {'\0', "stdout", "",
     "write the Markdown to standard output instead of a file, and the messages to standard "
     "error; needs an ADDRESS, not with --images",
     "把 Markdown 写到标准输出而不是文件，消息写到标准错误；需要网址，不能与 --images 同用",
     &Options::to_stdout},
    {'\0', "no-config", "", "ignore the config file", "不读配置文件", &Options::no_config},
    {'h', "help", "", "show this help and exit", "显示本帮助并退出", &Options::help},
    {'V', "version", "", "show the version and exit", "显示版本并退出", &Options::version},
};

namespace {

// Shared by the full help and by every usage error.
constexpr std::string_view USAGE_LINE = "Usage: clip2md [OPTIONS] [ADDRESS...]\n";
constexpr std::string_view USAGE_LINE_ZH = "用法：clip2md [选项] [网址...]\n";

// Laid out by hand within HELP_WIDTH columns, an ideograph taking two.
constexpr std::string_view DESCRIPTION_ZH =
    "把网络文章（CSDN、bbsmax、博客园、知乎专栏、微信公众号）保存为以标题命名的\n"
    "Markdown 文件。\n"
    "\n"
    "  不给网址              保存剪切板上网址的文章，然后等待回车再做一次，直到输入结束\n"
    "  网址...               逐个保存文章后退出：全部保存时退出状态为 0，有失败时为 1，\n"
    "                        用法错误时为 2\n"
    "\n"
    "网址的读法与剪切板的文字相同：从周围的文字中取出网址；一个参数中的每个网址都会保存。\n"
    "\n"
    "选项：\n";

// Broken into lines by hand, since append_wrapped() handles only the option rows. It ends with the
// heading under which help_text() puts those rows.
constexpr std::string_view DESCRIPTION =
    "Saves web articles (CSDN, bbsmax, cnblogs, Zhihu columns, WeChat official accounts) as\n"
    "Markdown files named after their titles.\n"
    "\n"
    "  no ADDRESS            save the article whose address is on the clipboard, then wait for\n"
    "                        Enter and do it again, until the end of input\n"
    "  ADDRESS...            save each article, then exit: status 0 if every article was saved,\n"
    "                        1 if any failed, 2 for a usage error\n"
    "\n"
    "An ADDRESS is read like a clipboard text: the address is taken out of the text around it,\n"
    "and every address in it is saved.\n"
    "\n"
    "Options:\n";

// Where the help text of an option starts, after its names.
constexpr std::size_t HELP_COLUMN = 24;
// The widest line of the help, as the description above the options is laid out.
constexpr std::size_t HELP_WIDTH = 92;

// The columns a help text takes on a terminal: two for each character beyond ASCII (the help's
// are ideographs and full-width punctuation), one for the others.
std::size_t columns_of(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ++columns;
        } else if (byte >= 0xC0) {
            // Only the lead byte of a character counts; its continuation bytes, 0x80 to 0xBF,
            // match neither branch. "存a" is four bytes and gives 2 + 1 = 3 columns.
            columns += 2;
        }
    }
    return columns;
}

// Punctuation that Chinese typography never starts a line with.
constexpr std::string_view NO_BREAK_BEFORE[] = {"，", "、", "。", "；", "：",
                                                "）", "”",  "！", "？"};

// The length in bytes of the character that text starts with. The first byte is taken unseen and
// continuation bytes (10xxxxxx) are added, so "，", the bytes EF BC 8C, gives 3. The result is at
// least 1, which keeps the callers moving forward; text must not be empty.
std::size_t utf8_length_at(std::string_view text) {
    std::size_t end = 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return end;
}

// The next piece of help that a line may not break inside: an ASCII word, or one character
// beyond ASCII with the punctuation that must stay after it; Chinese text may break after it.
std::string_view next_unbreakable(std::string_view help) {
    // help must not be empty or start with a space: the first byte is read unchecked, and a space
    // would give an empty piece. append_wrapped() strips the spaces before it calls this.
    std::size_t end = 0;
    if (static_cast<unsigned char>(help[0]) >= 0x80) {
        end = utf8_length_at(help);
        // Repeats because several marks can follow one another: "建）；" in the help of --output-dir
        // grows from 3 to 6 to 9 bytes and stays one piece, six columns wide.
        for (bool glued = true; glued && end < help.size();) {
            const std::string_view rest = help.substr(end);
            glued = std::any_of(std::begin(NO_BREAK_BEFORE), std::end(NO_BREAK_BEFORE),
                                [rest](std::string_view p) { return rest.starts_with(p); });
            if (glued) {
                end += utf8_length_at(rest);
            }
        }
        return help.substr(0, end);
    }
    // The word also ends at the first byte beyond ASCII, since Chinese text may follow without a
    // space: "FILE（只限" gives "FILE".
    while (end < help.size() && help[end] != ' ' && static_cast<unsigned char>(help[end]) < 0x80) {
        ++end;
    }
    return help.substr(0, end);
}

// Appends help, which starts at HELP_COLUMN: a piece that would pass HELP_WIDTH starts a line of
// its own at the column. English breaks at spaces, Chinese between any two characters; a space
// at a break is dropped.
void append_wrapped(std::string& text, std::string_view help) {
    // Counts terminal columns, not bytes. The caller has already padded the line up to
    // HELP_COLUMN, which leaves 92 - 24 = 68 columns for text.
    std::size_t column = HELP_COLUMN;
    while (!help.empty()) {
        std::size_t spaces = 0;
        while (spaces < help.size() && help[spaces] == ' ') {
            ++spaces;
        }
        help.remove_prefix(spaces);
        // Only spaces were left; they are dropped rather than written at the end of the line.
        if (help.empty()) {
            break;
        }
        const std::string_view piece = next_unbreakable(help);
        help.remove_prefix(piece.size());
        // A run of spaces counts as one.
        const std::size_t gap = spaces > 0 ? 1 : 0;
        // The limit itself may be reached: at column 88 with a gap, a piece of three columns ends
        // at 92 and stays, one of four would reach 93 and moves down. The first test keeps a piece
        // wider than the whole line from leaving an empty line before it.
        if (column > HELP_COLUMN && column + gap + columns_of(piece) > HELP_WIDTH) {
            text += '\n';
            text.append(HELP_COLUMN, ' ');
            column = HELP_COLUMN;
        } else if (gap > 0) {
            text += ' ';
            ++column;
        }
        text += piece;
        column += columns_of(piece);
    }
}

// Like find_option(), returns a pointer into the constant table, or null when no row matches.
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
// from the next argument. Returns the usage error, or none.
UsageError apply(const OptionRow& row, std::string_view spelled,
                 std::optional<std::string> inline_value,
                 std::span<const std::string>::iterator& next,
                 std::span<const std::string>::iterator end, Options& options) {
    const std::string name(spelled);
    // get_if() gives null when the field is the other kind of pointer, so what follows this block
    // deals with options that take a value.
    if (const auto* flag = std::get_if<bool Options::*>(&row.field)) {
        // An empty inline value counts too, so "--gfm=" is an error. So is "-hV", which arrives as
        // "-h" with the value "V": short flags cannot be joined.
        if (inline_value) {
            return {"option " + name + " takes no value", "选项 " + name + " 不带值"};
        }
        options.*(*flag) = true;
        return {};
    }
    // next is the parsing loop's own iterator, so moving it here keeps the value from being read
    // again as an argument. The next argument is taken whatever it looks like: after "--page",
    // even "--gfm" is the file name.
    if (!inline_value && next != end) {
        inline_value = *next++;
    }
    // Reached with no value when the option was the last argument. An empty one is refused as
    // well, whether from "--page=" or from an empty next argument.
    if (!inline_value || inline_value->empty()) {
        const std::string value(row.value_name);
        return {"option " + name + " needs a value " + value, "选项 " + name + " 需要值 " + value};
    }
    // An option given twice keeps its last value.
    options.*std::get<std::optional<std::string> Options::*>(row.field) = std::move(*inline_value);
    return {};
}

// The config file's part of the help.
std::string config_help(Language language, const ConfigLocation& config) {
    const bool zh = language == Language::chinese;
    std::string text = zh ? "\n配置文件：" : "\nConfig file: ";
    // An empty path stands for having no config file; the reason then takes its place in the text.
    if (config.file.empty()) {
        text += zh ? "无（" : "none (";
        text += config.why_none;
        text += zh ? "）\n" : ")\n";
        return text;
    }
    text += config.file;
    text += zh ? "\n  默认选项，一行一个，写法同命令行去掉“--”（“gfm”、“output-dir = ~/notes”）；\n"
                 "  以“#”开头的行是注释。命令行上给出的选项优先；--no-config 不读这个文件。\n"
               : "\n  Default options, one a line as on the command line without \"--\" (\"gfm\",\n"
                 "  \"output-dir = ~/notes\"); a line starting with \"#\" is a comment. Options\n"
                 "  given on the command line win; --no-config ignores the file.\n";
    return text;
}

}  // namespace

// Takes the name without its dashes and matches it whole, so a shortened "output" finds nothing.
const OptionRow* find_option(std::string_view long_name) {
    const auto row =
        std::find_if(OPTION_ROWS.begin(), OPTION_ROWS.end(),
                     [long_name](const OptionRow& r) { return r.long_name == long_name; });
    return row == OPTION_ROWS.end() ? nullptr : &*row;
}

// Reports the first conflict it meets, or an empty error. It looks at the options as a set, so it
// belongs after all of them are known.
UsageError conflicting_options(const Options& options) {
    // Help and version come before the checks, so "--help --stdout" without an address is no
    // error.
    if (options.help || options.version) {
        return {};
    }
    // Counts arguments, not the addresses inside them; one argument may still hold several.
    if (options.page && options.addresses.size() != 1) {
        return {"option --page needs exactly one ADDRESS, the saved page's address",
                "选项 --page 需要恰好一个网址，即所保存网页的网址"};
    }
    if (options.to_stdout && options.addresses.empty()) {
        return {"option --stdout needs an ADDRESS", "选项 --stdout 需要网址"};
    }
    if (options.to_stdout && options.images) {
        return {"option --stdout cannot be used with --images",
                "选项 --stdout 不能与 --images 同用"};
    }
    return {};
}

// Goes by the long name, and a row not listed here is allowed, so renaming one of these options
// means changing the list too.
bool may_stand_in_config(const OptionRow& row) {
    // What concerns one run only: its page, where its Markdown goes, and what it asks for.
    constexpr std::string_view ONE_RUN_ONLY[] = {"page", "stdout", "no-config", "help", "version"};
    return std::find(std::begin(ONE_RUN_ONLY), std::end(ONE_RUN_ONLY), row.long_name) ==
           std::end(ONE_RUN_ONLY);
}

// Works on its own copy of the command line's options and returns it. Addresses have no row in the
// table, so those in config are not carried over. The result can hold a pair that neither side had
// alone, such as to_stdout from one and images from the other, which conflicting_options()
// reports.
Options with_config(Options command_line, const Options& config) {
    for (const OptionRow& row : OPTION_ROWS) {
        if (const auto* flag = std::get_if<bool Options::*>(&row.field)) {
            // A flag is on when either side sets it; the command line has no way here to switch
            // off one that config sets.
            command_line.*(*flag) = command_line.*(*flag) || config.*(*flag);
        } else {
            auto& value = command_line.*std::get<std::optional<std::string> Options::*>(row.field);
            // The command line's value wins and config fills only a gap: "-o b" over "output-dir =
            // a" leaves "b".
            if (!value) {
                value = config.*std::get<std::optional<std::string> Options::*>(row.field);
            }
        }
    }
    return command_line;
}

// Stops at the first usage error. The options read up to then stay in the result, so a caller has
// to look at usage_error before using them.
ParsedCommandLine parse_command_line(std::span<const std::string> arguments) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    bool options_ended = false;
    for (auto at = arguments.begin(); at != arguments.end();) {
        // Steps past the argument before handling it, so that apply() finds a separate value at
        // the iterator.
        const std::string& argument = *at++;
        // A lone "-" and an empty argument are too short to be options and count as addresses, as
        // does everything after "--", a second "--" included.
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
            // Splits at the first equals sign, so "--page=a=b" has the value "a=b". "--=x" leaves
            // an empty name, which no row has, and ends as an unknown option.
            const std::size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                spelled = spelled.substr(0, equals);
                inline_value = argument.substr(equals + 1);
            }
            row = find_option(spelled.substr(2));
        } else {
            // The rest of a short option is its value as it stands: "-oDIR" gives "DIR", and
            // "-o=x" gives "=x" with the sign kept.
            spelled = spelled.substr(0, 2);
            row = find_short(argument[1]);
            if (argument.size() > 2) {
                inline_value = argument.substr(2);
            }
        }
        // The message names the option without its inline value, which spelled no longer holds.
        if (row == nullptr) {
            parsed.usage_error = {"unknown option " + std::string(spelled),
                                  "未知选项 " + std::string(spelled)};
            return parsed;
        }
        parsed.usage_error =
            apply(*row, spelled, std::move(inline_value), at, arguments.end(), options);
        if (!parsed.usage_error.empty()) {
            return parsed;
        }
    }
    // Waits for the end of the loop because addresses and options may come in any order.
    parsed.usage_error = conflicting_options(options);
    return parsed;
}

std::string help_text(Language language, const ConfigLocation& config) {
    const bool zh = language == Language::chinese;
    std::string text(zh ? USAGE_LINE_ZH : USAGE_LINE);
    text += zh ? DESCRIPTION_ZH : DESCRIPTION;
    for (const OptionRow& row : OPTION_ROWS) {
        // "  -o, --output-dir DIR" is 22 characters long and gets two spaces to reach column 24. A
        // name of 24 or more would leave no space before its help, hence the line break in that
        // case. Counting bytes as columns works here because names and value names are ASCII.
        std::string names = "  " + names_of(row);
        if (!row.value_name.empty()) {
            names += ' ';
            names += row.value_name;
        }
        // A name too long for its column puts the help on a line of its own.
        names += names.size() < HELP_COLUMN ? std::string(HELP_COLUMN - names.size(), ' ')
                                            : "\n" + std::string(HELP_COLUMN, ' ');
        text += names;
        append_wrapped(text, zh ? row.help_zh : row.help);
        text += '\n';
    }
    text += config_help(language, config);
    return text;
}

std::string version_text() {
    // The macro has to be a string literal, since it is joined to its neighbours at compile time.
    return "clip2md " CLIP2MD_VERSION "\n";
}

// The error carries both languages, so parsing need not know which one the user reads; the choice
// falls here.
std::string usage_error_text(const UsageError& error, Language language) {
    if (language == Language::chinese) {
        return "clip2md：" + error.chinese + "\n" + std::string(USAGE_LINE_ZH) +
               "运行“clip2md --help”查看更多信息。\n";
    }
    return "clip2md: " + error.english + "\n" + std::string(USAGE_LINE) +
           "Try 'clip2md --help' for more information.\n";
}

}  // namespace clip2md
