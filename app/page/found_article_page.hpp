// Taking the article out of a page of any site, with the general article finder in place of a
// site's selectors.
#pragma once

#include <optional>
#include <quorvel/gfm.hpp>
#include <string>
#include <string_view>

#include "page/article_page.hpp"

namespace clip2md {

// As extract_article() does with a site's selectors, but the finder (quorvel/article.hpp) takes
// the title, the body, the author and the time of publication (the article's texts, in that
// order) out of the page, whose relative addresses are meant relative to base_url. The body goes
// the same ways: visited first when visit_body is given, then to the faithful writer with gfm
// options; otherwise cleaned up, written out as HTML with its images pointed as point_images
// says, and converted by the table-driven converter. Throws ArticleError: not_html as
// extract_article() does, no_body when the finder finds no article, no_title when it finds one
// without a title.
Article extract_found_article(std::string page_bytes, std::string_view content_type,
                              std::string_view base_url,
                              const std::optional<quorvel::GfmOptions>& gfm = std::nullopt,
                              const RecordedBodyVisit& visit_body = {},
                              const std::optional<ImagePointing>& point_images = std::nullopt);

}  // namespace clip2md
