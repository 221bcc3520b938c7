// quorvel [--article] [--gfm] [--base URL] [FILE]: HTML from FILE or standard input, Markdown
// on standard output.
#include <string>
#include <string_view>
#include <variant>

#include "article_conversion.hpp"
#include "conversion_run.hpp"
#include "options.hpp"
#include "quorvel/gfm.hpp"
#include "quorvel/quorvel.hpp"
#include "system_io.hpp"

namespace {

// Takes the options only to share faithful's signature, so that main can choose between the two in
// one expression.
std::string table_driven(std::string_view html, const quorvel_cli::Options&) {
    return quorvel::to_markdown(html);
}

std::string faithful(std::string_view html, const quorvel_cli::Options& options) {
    return quorvel::to_gfm(html, {.base_url = options.base.value_or(""), .image_address = {}});
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before parse_options, which may itself print to standard output.
    quorvel_cli::use_binary_stdio();
    const std::variant<quorvel_cli::Options, int> parsed =
        quorvel_cli::parse_options(quorvel_cli::utf8_arguments(argc, argv));
    // Tests the pointer, not the number, so the status 0 of --help ends the program too.
    if (const int* exit_status = std::get_if<int>(&parsed))
        return *exit_status;
    const quorvel_cli::Options& options = std::get<quorvel_cli::Options>(parsed);
    // --article is tested first, so with --article --gfm convert_article runs, not faithful; it is
    // left to convert_input to pass on the options.
    return quorvel_cli::convert_input(options, options.article ? quorvel_cli::convert_article
                                               : options.gfm   ? faithful
                                                               : table_driven);
}
