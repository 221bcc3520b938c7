// Taking an article out of a downloaded page: title, body, and the body as Markdown.
#pragma once

#include <functional>
#include <optional>
#include <quorvel/gfm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "page/cleaned_body.hpp"
#include "quorvel/event_recording.hpp"

namespace clip2md {

struct Article {
    std::string heading;   // the title as the page gives it
    std::string title;     // filtered down to the characters that may name the file
    std::string markdown;  // the converted body
    // The first text of each of the text selectors asked for, in their order; nothing where a
    // selector is empty or selects nothing.
    std::vector<std::optional<std::string>> texts;
};

// Given the filtered title and the body's events as the page gave them, what has to be done
// before either converter reads them (fetching the images it is to point at).
using RecordedBodyVisit =
    std::function<void(std::string_view title, const quorvel::EventRecording& body)>;

// Decodes the page bytes (see page_charset.hpp), takes the first text of ccs_head's elements as
// the title and filters it, takes the first element that css_text selects as the body, cleans
// it (see body_cleanup.hpp) and converts it to Markdown. Throws ArticleError when the answer is
// not a web page or either selector finds nothing. The bytes are taken over, and the page's text
// is freed once the title and body are out of it. Each of text_selectors names elements whose
// first text goes into the article's texts. The body goes, as the page is parsed, through the
// clean-up straight to the HTML writer that the converter reads.
//
// With gfm options the body goes, as the page is parsed, straight to the faithful Markdown
// writer instead (no clean-up, which only the table-driven converter needs), and the Markdown
// starts with a blank line: after the title line, its first paragraph stays a paragraph of its
// own.
//
// visit_body, when given, is called with the body's events, kept as the page was parsed, before
// either converter reads them: the page is parsed once either way. point_images, when given
// without gfm options, points the images of the table-driven converter's body elsewhere.
Article extract_article(std::string page_bytes, std::string_view content_type,
                        std::string_view ccs_head, std::string_view css_text,
                        std::span<const std::string_view> text_selectors = {},
                        const std::optional<quorvel::GfmOptions>& gfm = std::nullopt,
                        const RecordedBodyVisit& visit_body = {},
                        const std::optional<ImagePointing>& point_images = std::nullopt);

}  // namespace clip2md
