/*
 * Works out from environment variables where the config file lies, and turns its text into the
 * same Options that the command line fills. The parser cuts the text into lines and hands each one
 * that says something to a helper, which looks the name up in the option table and sets the field
 * its row points at; the first bad line ends the reading. The variables come in through a lookup
 * function, the file's text is passed in rather than read here, and no state is kept between
 * calls.
 */
#include "run/config_file.hpp"

#include <variant>

#include "quorvel/core/message_language.hpp"

namespace clip2md {

namespace {

constexpr std::string_view FILE_IN_FOLDER = "clip2md/config";
constexpr std::string_view FILE_IN_FOLDER_WINDOWS = "clip2md\\config";

// The result is a view into the given text, so it lives no longer than that text. "\r" counts as
// blank because lines are cut at "\n" alone, which leaves one at the end of each line of a CRLF
// file.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view BLANK = " \t\r";
    const std::size_t start = text.find_first_not_of(BLANK);
    if (start == std::string_view::npos) {
        return {};
    }
    // For " a b\r" the start is 1 and the last kept character is at 3, so the length is 3 - 1 + 1
    // = 3: "a b".
    return text.substr(start, text.find_last_not_of(BLANK) - start + 1);
}

std::string joined(std::string folder, std::string_view rest, char separator) {
    // The empty check must come first, as back() needs a character. A "/" at the end is accepted
    // whatever the separator, since Windows takes both.
    if (!folder.empty() && folder.back() != separator && folder.back() != '/') {
        folder += separator;
    }
    return folder + std::string(rest);
}

// The value with a leading "~" standing for home; as it is when there is no home to put there.
std::string expanded(std::string_view value, const std::optional<std::string>& home) {
    // Only the user's own home is meant: "~bob/x" stays as written.
    const bool tilde = value == "~" || value.starts_with("~/") || value.starts_with("~\\");
    if (!tilde || !home) {
        return std::string(value);
    }
    // The slash after "~" is kept from the value: "~/notes" with home "/home/u" gives
    // "/home/u/notes".
    return *home + std::string(value.substr(1));
}

// Sets the option of one line, or returns what is wrong with it.
UsageError apply_line(std::string_view line, const std::optional<std::string>& home,
                      Options& options) {
    // The first "=" divides the line, so a value may hold more of them. Without one, substr(0,
    // npos) makes the whole line the name.
    const std::size_t equals = line.find('=');
    const std::string name(trimmed(line.substr(0, equals)));
    const OptionRow* row = find_option(name);
    if (row == nullptr) {
        return {"unknown option " + name, "未知选项 " + name};
    }
    if (!may_stand_in_config(*row)) {
        return {"option " + name + " cannot be set in the config file",
                "选项 " + name + " 不能写在配置文件中"};
    }
    if (const auto* flag = std::get_if<bool Options::*>(&row->field)) {
        // Even "images =" with nothing after it is refused: a flag is turned on by its name alone,
        // and no line can turn it off.
        if (equals != std::string_view::npos) {
            return {"option " + name + " takes no value", "选项 " + name + " 不带值"};
        }
        options.*(*flag) = true;
        return {};
    }
    // A missing "=" and an empty value both end in the same error below.
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : trimmed(line.substr(equals + 1));
    if (value.empty()) {
        const std::string form = name + " = " + std::string(row->value_name);
        return {"option " + name + " needs a value: " + form, "选项 " + name + " 需要值：" + form};
    }
    // The field is not a flag, so std::get finds the other alternative; a third kind of field in
    // OptionRow would make it throw. When an option is repeated, the last line wins.
    options.*std::get<std::optional<std::string> Options::*>(row->field) = expanded(value, home);
    return {};
}

}  // namespace

Language user_language(const VariableLookup& variable, bool system_says_chinese) {
    return message_language::is_chinese(variable, system_says_chinese) ? Language::chinese
                                                                       : Language::english;
}

std::optional<std::string> home_folder(ConfigConvention convention,
                                       const VariableLookup& variable) {
    std::optional<std::string> home =
        variable(convention == ConfigConvention::windows ? "USERPROFILE" : "HOME");
    // A variable set to nothing counts as not set, so no path is built on an empty folder.
    return home && !home->empty() ? home : std::nullopt;
}

ConfigLocation config_location(ConfigConvention convention, const VariableLookup& variable) {
    switch (convention) {
        case ConfigConvention::windows:
            if (const std::optional<std::string> appdata = variable("APPDATA");
                appdata && !appdata->empty()) {
                return {joined(*appdata, FILE_IN_FOLDER_WINDOWS, '\\'), {}};
            }
            return {{}, "APPDATA is not set"};
        case ConfigConvention::macos:
            if (const std::optional<std::string> home = home_folder(convention, variable)) {
                return {joined(*home, "Library/Application Support/", '/') +
                            std::string(FILE_IN_FOLDER),
                        {}};
            }
            return {{}, "HOME is not set"};
        // Only this case goes on to the code after the switch; the others return.
        case ConfigConvention::xdg:
            break;
    }
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory convention says.
    if (const std::optional<std::string> xdg = variable("XDG_CONFIG_HOME");
        xdg && xdg->starts_with('/')) {
        return {joined(*xdg, FILE_IN_FOLDER, '/'), {}};
    }
    if (const std::optional<std::string> home = home_folder(convention, variable)) {
        return {joined(*home, ".config/", '/') + std::string(FILE_IN_FOLDER), {}};
    }
    return {{}, "neither XDG_CONFIG_HOME nor HOME is set"};
}

ParsedCommandLine parse_config(std::string_view content, std::string_view file,
                               const std::optional<std::string>& home) {
    ParsedCommandLine parsed;
    std::size_t number = 0;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        const std::string_view line = trimmed(content.substr(0, end));
        // After a final "\n" the rest is empty and the loop ends, so no extra line is counted.
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        ++number;
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        const UsageError error = apply_line(line, home, parsed.options);
        if (!error.empty()) {
            const std::string line_number = std::to_string(number);
            parsed.usage_error = {
                "config file " + std::string(file) + ", line " + line_number + ": " + error.english,
                "配置文件 " + std::string(file) + " 第 " + line_number + " 行：" + error.chinese};
            // Options set by earlier lines stay in the result, so the caller must look at
            // usage_error before using them.
            return parsed;
        }
    }
    return parsed;
}

}  // namespace clip2md
