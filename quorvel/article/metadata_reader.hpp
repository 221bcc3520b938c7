// What a page states about its article outside the article's text: <title>, the meta tags of
// Open Graph and its kin, JSON-LD, microdata (itemprop) and <time>, and the text of its first
// main headings, collected as the page is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/html_events.hpp"

namespace quorvel::article {

struct Heading {
    std::uint32_t block;
    std::string text;  // white space collapsed
    // The block right after the heading and its text, where a subtitle stands (NO_BLOCK and
    // nothing when the page ends first).
    std::uint32_t next_block = static_cast<std::uint32_t>(-1);
    std::string next_text;
};

struct StatedMetadata {
    std::string document_title;  // <title>
    std::string og_title;        // og:title or twitter:title
    std::string description;     // the description meta, or og:description
    std::string headline;        // JSON-LD or microdata
    std::string site_name;
    std::string author;
    std::string published;
    std::vector<Heading> headings;  // the first few h1 elements
};

class MetadataReader {
  public:
    // block is the element's index among blocks when it opens one.
    void start(std::string_view name, std::span<const HtmlAttribute> attributes,
               std::uint32_t block);
    void end(std::string_view name);
    void text(std::string_view content);

    // Everything read, JSON-LD included.
    StatedMetadata stated() const;

  private:
    enum class Capture : std::uint8_t { none, title, json_ld, heading, after_heading, author };

    void read_meta(std::span<const HtmlAttribute> attributes);
    void begin_capture(Capture what, std::size_t limit);

    StatedMetadata found_;
    std::string json_ld_;
    std::string captured_;
    Capture capture_ = Capture::none;
    std::size_t capture_limit_ = 0;
    std::size_t capture_depth_ = 0;
    std::size_t depth_ = 0;
    std::uint32_t capture_block_ = 0;
    // The last heading kept waits for the block after it.
    bool awaiting_after_heading_ = false;
    std::string time_datetime_;
    std::string meta_author_;
    std::string meta_published_;
    std::size_t published_rank_ = 0;
};

// White space runs as one space, none at the ends.
std::string collapse_space(std::string_view text);

// Whether a block's text (collapsed) is the page's description, whole or as the description
// cut short ("...", "…") or the description its first sentence.
bool says_the_description(std::string_view text, std::string_view description);

}  // namespace quorvel::article
