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
    // selector is empty or selects only blank text or nothing.
    std::vector<std::optional<std::string>> texts;
};

// Given the filtered title and the body's events as the page gave them, what has to be done
// before either converter reads them (fetching the images it is to point at).
using RecordedBodyVisit =
    std::function<void(std::string_view title, const quorvel::EventRecording& body)>;

// How an article's body becomes Markdown.
struct BodyConversion {
    // With options, the faithful writer converts the body instead of the table-driven converter.
    std::optional<quorvel::GfmOptions> gfm = std::nullopt;
    // Called with the body's events, kept as the page was parsed, before either converter reads
    // them: the page is parsed once either way.
    RecordedBodyVisit visit_body = {};
    // Without gfm options, where the table-driven converter's body points its images instead.
    std::optional<ImagePointing> point_images = std::nullopt;
};

// What to take out of a page, and how its body becomes Markdown.
struct ArticleRequest {
    std::string_view content_type;  // the answer's Content-Type header, "" when it had none
    std::string_view title_selector;
    std::string_view body_selector;
    // Each is a list of selectors in order of preference (see split_selector_list()): the first
    // text of the elements that the first of them to select a text that is not blank selects
    // goes into the article's texts, in this order.
    std::span<const std::string_view> text_selectors = {};
    // The line naming the author and the time, where the body holds it; empty for none.
    std::string_view byline = {};
    BodyConversion conversion = {};
};

// Decodes the page bytes (see page_charset.hpp), takes the first text of the title selector's
// elements as the title and filters it, takes the first element that the body selector selects
// as the body, cleans it (see body_cleanup.hpp) and converts it to Markdown. Throws ArticleError
// when the answer is not a web page or either selector finds nothing. The bytes are taken over,
// and the page's text is freed once the title and body are out of it. The body goes, as the page
// is parsed, through the clean-up straight to the HTML writer that the converter reads.
//
// With gfm options the body goes, as the page is parsed, straight to the faithful Markdown
// writer instead (no clean-up, which only the table-driven converter needs), and the Markdown
// starts with a blank line: after the title line, its first paragraph stays a paragraph of its
// own. Written under the title as a heading, it leaves out what it would repeat: the element the
// title is taken from, and the first element that the byline selector selects, where the body
// holds them.
Article extract_article(std::string page_bytes, const ArticleRequest& request);

}  // namespace clip2md
