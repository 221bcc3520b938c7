#include "article_conversion.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

#include "body_html.hpp"
#include "quorvel/article.hpp"
#include "quorvel/core/utf8.hpp"
#include "quorvel/gfm.hpp"
#include "quorvel/quorvel.hpp"

namespace quorvel_cli {

std::string convert_article(std::string_view html, const Options& options) {
    // Refused as the converters refuse it, before any search of a page that is not text.
    if (const std::size_t at = quorvel::core::first_invalid_utf8(html);
        at != std::string_view::npos) {
        throw quorvel::InvalidUtf8(at);
    }
    const std::string base = options.base.value_or("");
    const std::optional<quorvel::FoundArticle> found = quorvel::find_article(html, base);
    if (!found) {
        throw NoArticle();
    }
    std::string body;
    if (options.gfm) {
        quorvel::GfmWriter writer({.base_url = base, .image_address = {}});
        found->replay_body(writer);
        body = writer.finish();
    } else {
        body = quorvel::to_markdown(body_html(*found));
    }
    const std::string& title = found->metadata.title;
    if (title.empty()) {
        return body;
    }
    // The title heading stands apart from the body's first block whatever the body begins with.
    body.erase(0, body.find_first_not_of('\n'));
    return "# " + title + "\n\n" + body;
}

}  // namespace quorvel_cli
