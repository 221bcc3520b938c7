// The article of any page: its title and metadata, and its main body with what is around it
// (navigation, comments, share bars, related lists, ads) left out. Found from the page's
// structure and text alone, so that it works on sites nobody described beforehand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quorvel/event_recording.hpp"
#include "quorvel/html_events.hpp"

namespace quorvel {

// What the page says about its article; a field the page does not state is empty.
struct ArticleMetadata {
    std::string title;
    std::string author;
    // As the page writes it (ISO 8601 in structured data, else the text of its date).
    std::string published;
    std::string site_name;
};

// The article found: its metadata, and its body as the parser's events, which any sink (a
// Markdown writer, a writer of HTML) reads by replay_body. The body holds the article's own
// content only; a heading that repeats the title is left out, since the title is given apart.
class FoundArticle {
  public:
    ArticleMetadata metadata;

    void replay_body(HtmlEventSink& sink) const { body_.replay(sink); }

    // The body's events, for a caller that looks at them before writing (the images it holds).
    const EventRecording& body() const { return body_; }

  private:
    friend std::optional<FoundArticle> find_article(std::string_view, std::string_view);
    EventRecording body_;
};

// Finds the article of a page given as UTF-8 (a page in another charset is decoded first).
// base_url is the page's address; relative addresses in the body are left for the writer to
// resolve against it. Nothing is found (nullopt) on a page without any text worth calling an
// article. Time is linear in the page, and memory a small multiple of it, whatever its markup.
std::optional<FoundArticle> find_article(std::string_view html_utf8, std::string_view base_url);

}  // namespace quorvel
