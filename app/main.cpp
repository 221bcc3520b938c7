// clip2md: saves the web article whose address is on the clipboard as a Markdown file, then
// waits for Enter and does it again, until the end of standard input. Addresses given on the
// command line are saved instead, one after the other, and the program exits.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "page/cookie_file.hpp"
#include "platform/arguments.hpp"
#include "platform/console.hpp"
#include "platform/environment.hpp"
#include "platform/http.hpp"
#include "platform/user_settings.hpp"
#include "run/clipboard_pass.hpp"
#include "run/command_line.hpp"
#include "run/config_file.hpp"
#include "run/messages.hpp"
#include "save/article_file.hpp"

namespace {

// The exit statuses of a run with addresses.
constexpr int ALL_SAVED = 0;
constexpr int SOME_FAILED = 1;
constexpr int USAGE_ERROR = 2;

// The bytes of a regular file, or nothing when it cannot be read.
std::optional<std::string> file_text(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        return std::nullopt;
    }
    return text;
}

// The cookie file as an absolute UTF-8 path, or the usage error in its place: libcurl would go
// on without the file's cookies and without a word when it cannot be read or holds none. A line
// libcurl would skip is named in a warning.
struct CheckedCookieFile {
    std::string path;
    clip2md::UsageError usage_error;
};

CheckedCookieFile checked_cookie_file(const std::string& name) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(clip2md::utf8_path(name), error);
    const std::optional<std::string> content = error ? std::nullopt : file_text(file);
    if (!content) {
        return {{}, {"cannot read the cookie file " + name, "无法读取 Cookie 文件 " + name}};
    }
    const clip2md::CookieFileCheck check = clip2md::check_cookie_file(*content);
    for (const std::size_t line : check.unreadable_lines) {
        clip2md::platform::write_err("clip2md: warning: line " + std::to_string(line) +
                                     " of the cookie file " + name +
                                     " is not a cookie in Netscape format; it is skipped\n");
    }
    if (check.cookies == 0) {
        return {{},
                {"the cookie file " + name + " holds no cookie in Netscape format",
                 "Cookie 文件 " + name + " 中没有 Netscape 格式的 Cookie"}};
    }
    const std::u8string utf8 = file.u8string();
    return {std::string(utf8.begin(), utf8.end()), {}};
}

// The options of the config file at location, none when there is no such file, or the usage
// error that a file which cannot be read or holds a bad line is.
clip2md::ParsedCommandLine config_options(const clip2md::ConfigLocation& location,
                                          const std::optional<std::string>& home) {
    if (location.file.empty()) {
        return {};
    }
    const std::filesystem::path file = clip2md::utf8_path(location.file);
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error) {
        return {};
    }
    const std::optional<std::string> content = file_text(file);
    if (!content) {
        return {
            {},
            {"cannot read the config file " + location.file, "无法读取配置文件 " + location.file}};
    }
    return clip2md::parse_config(*content, location.file, home);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace clip2md;
    const std::vector<std::string> arguments = platform::utf8_arguments(argc, argv);
    const VariableLookup variable = platform::environment_variable;
    // The help and the usage errors speak the user's language.
    const Language language = user_language(variable, platform::system_language_is_chinese());
    const auto usage_error = [language](const UsageError& error) {
        platform::write_err(usage_error_text(error, language));
        return USAGE_ERROR;
    };
    const ParsedCommandLine command_line = parse_command_line(arguments);
    if (!command_line.usage_error.empty()) {
        return usage_error(command_line.usage_error);
    }
    const ConfigLocation config = config_location(platform::config_convention(), variable);
    if (command_line.options.help) {
        platform::write_out(help_text(language, config));
        return 0;
    }
    if (command_line.options.version) {
        platform::write_out(version_text());
        return 0;
    }
    Options options = command_line.options;
    if (!options.no_config) {
        const ParsedCommandLine from_file =
            config_options(config, home_folder(platform::config_convention(), variable));
        if (!from_file.usage_error.empty()) {
            return usage_error(from_file.usage_error);
        }
        options = with_config(std::move(options), from_file.options);
        // The file's images and the command line's --stdout, say.
        if (const UsageError conflict = conflicting_options(options); !conflict.empty()) {
            return usage_error({conflict.english + " (with the config file's options)",
                                conflict.chinese + "（与配置文件中的选项一起）"});
        }
    }

    SaveSettings settings;
    settings.front_matter = options.front_matter;
    settings.gfm = options.gfm;
    settings.images = options.images;
    settings.page_file = options.page.value_or("");
    settings.markdown_to_stdout = options.to_stdout;
    settings.any_site = options.any_site;
    if (options.output_dir) {
        settings.folder = std::filesystem::absolute(utf8_path(*options.output_dir));
        settings.folder_as_given = *options.output_dir;
    }
    if (options.cookies) {
        CheckedCookieFile cookie_file = checked_cookie_file(*options.cookies);
        if (!cookie_file.usage_error.empty()) {
            return usage_error(cookie_file.usage_error);
        }
        settings.cookie_file = std::move(cookie_file.path);
    }
    // A saved page is read from its file: only its images, if asked for, are downloaded.
    if (!options.page || options.images) {
        platform::prepare_http();
    }
    if (!options.addresses.empty()) {
        // A batch runs unattended: no folder pops up for it, and its lines are read apart
        // from the run, so each names its article.
        settings.open_folder = false;
        settings.name_addresses = true;
        bool all_saved = true;
        for (const std::string& address : options.addresses) {
            all_saved = handle_argument(address, settings) && all_saved;
        }
        return all_saved ? ALL_SAVED : SOME_FAILED;
    }

    settings.open_folder = !options.no_open;
    // The address already on the clipboard at start is handled at once, before any prompt.
    for (;;) {
        handle_clipboard(settings);
        platform::write_out(CONTINUE_PROMPT);
        if (!platform::read_line()) {
            // The prompt's line is left open: the shell's own prompt starts on a line of its own.
            platform::write_out("\n");
            return 0;
        }
    }
}
