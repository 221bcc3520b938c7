#include "quorvel/gfm.hpp"
#include "quorvel/html_parser.hpp"
#include "utf8.hpp"

namespace quorvel {

std::string to_gfm(std::string_view html, const GfmOptions& options) {
    detail::require_utf8(html);
    GfmWriter writer(options);
    // Markdown is shorter than the HTML it comes from on the pages that matter.
    writer.reserve(html.size());
    parse_html(html, writer);
    return writer.finish();
}

}  // namespace quorvel
