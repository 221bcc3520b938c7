// clip2md: saves the web article whose address is on the clipboard as a Markdown file, then
// waits for Enter and does it again, until the end of standard input. Addresses given on the
// command line are saved instead, one after the other, and the program exits.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "article_file.hpp"
#include "clipboard_pass.hpp"
#include "command_line.hpp"
#include "messages.hpp"
#include "platform/arguments.hpp"
#include "platform/console.hpp"
#include "platform/http.hpp"

namespace {

// The exit statuses of a run with addresses.
constexpr int ALL_SAVED = 0;
constexpr int SOME_FAILED = 1;
constexpr int USAGE_ERROR = 2;

// The cookie file as an absolute UTF-8 path, or nothing when it cannot be read: libcurl would
// go on without its cookies and without a word.
std::optional<std::string> readable_cookie_file(const std::string& name) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(clip2md::utf8_path(name), error);
    if (error || !std::filesystem::is_regular_file(file, error) || !std::ifstream(file)) {
        return std::nullopt;
    }
    const std::u8string utf8 = file.u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace clip2md;
    const std::vector<std::string> arguments = platform::utf8_arguments(argc, argv);
    const ParsedCommandLine command_line = parse_command_line(arguments);
    if (!command_line.usage_error.empty()) {
        platform::write_err(usage_error_text(command_line.usage_error));
        return USAGE_ERROR;
    }
    const Options& options = command_line.options;
    if (options.help) {
        platform::write_out(help_text());
        return 0;
    }
    if (options.version) {
        platform::write_out(version_text());
        return 0;
    }

    SaveSettings settings;
    settings.front_matter = options.front_matter;
    settings.gfm = options.gfm;
    settings.images = options.images;
    settings.page_file = options.page.value_or("");
    settings.markdown_to_stdout = options.to_stdout;
    if (options.output_dir) {
        settings.folder = std::filesystem::absolute(utf8_path(*options.output_dir));
    }
    if (options.cookies) {
        const std::optional<std::string> cookie_file = readable_cookie_file(*options.cookies);
        if (!cookie_file) {
            platform::write_err(
                usage_error_text("cannot read the cookie file " + *options.cookies));
            return USAGE_ERROR;
        }
        settings.cookie_file = *cookie_file;
    }
    platform::prepare_http();
    if (!options.addresses.empty()) {
        // A batch runs unattended: no folder pops up for it.
        settings.open_folder = false;
        bool all_saved = true;
        for (const std::string& address : options.addresses) {
            all_saved = handle_clipboard_text(address, settings) && all_saved;
        }
        return all_saved ? ALL_SAVED : SOME_FAILED;
    }

    settings.open_folder = !options.no_open;
    // The address already on the clipboard at start is handled at once, before any prompt.
    for (;;) {
        handle_clipboard(settings);
        platform::write_out(CONTINUE_PROMPT);
        if (!platform::read_line()) {
            return 0;
        }
    }
}
