#include "quorvel/core/utf8.hpp"
#include "quorvel/gfm.hpp"
#include "quorvel/html_parser.hpp"
#include "quorvel/quorvel.hpp"

namespace quorvel {

std::string to_gfm(std::string_view html, const GfmOptions& options) {
    // The same refusal, at the same byte, as the table-driven converter's.
    if (const std::size_t at = core::first_invalid_utf8(html); at != std::string_view::npos) {
        throw InvalidUtf8(at);
    }
    GfmWriter writer(options);
    // Markdown is shorter than the HTML it comes from on the pages that matter.
    writer.reserve(html.size());
    parse_html(html, writer);
    return writer.finish();
}

}  // namespace quorvel
