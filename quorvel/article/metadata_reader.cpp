/*
 * Gathers a page's statements about its article from the stream of start, text and end events,
 * then ranks them against each other. Attributes are read at once in start, while an element's
 * text is gathered by a single capture that runs until that same element ends. Depth is how the
 * end is recognised, so each start needs its matching end. Candidates from different sources are
 * kept apart while the page is read, and stated() settles which wins, so it belongs after the last
 * event.
 */
#include "metadata_reader.hpp"

#include <array>

#include "element_hints.hpp"
#include "json_ld.hpp"
#include "quorvel/core/character_classes.hpp"

namespace quorvel::article {

namespace {

using character_classes::is_html_space;
using character_classes::to_ascii_lower;

// Of the page's h1 headings, those the title may be one of.
constexpr std::size_t HEADINGS_KEPT = 16;
// In bytes, the most that is kept of a heading, title, author or meta content before white space
// is collapsed.
constexpr std::size_t SHORT_TEXT = 1024;
// The same value that start receives as block for an element that opens none.
constexpr std::uint32_t NO_HEADING_NEXT = static_cast<std::uint32_t>(-1);
// JSON-LD past this is not read: a page's structured data is a few kilobytes.
constexpr std::size_t JSON_LD_LIMIT = 1 << 20;

// Meta names and properties of the publication time, most specific first.
constexpr std::array<std::string_view, 9> PUBLISHED_NAMES{
    "article:published_time",
    "og:article:published_time",
    "datepublished",
    "pubdate",
    "publishdate",
    "publish-date",
    "article.published",
    "dc.date.issued",
    "date",
};

// Names are compared in lower case, which is why PUBLISHED_NAMES is written so. The cut at 64
// bytes bounds the copy and cannot create a match, as the names compared with are all shorter.
std::string lowered(std::string_view s) {
    std::string out(s.substr(0, 64));
    for (char& c : out) {
        c = to_ascii_lower(c);
    }
    return out;
}

bool looks_like_address(std::string_view s) {
    return s.starts_with("http://") || s.starts_with("https://") || s.starts_with("//");
}

// A lower rank is more specific; the table's size means that the key is not a publication time.
std::size_t rank_of_published(std::string_view key) {
    for (std::size_t i = 0; i < PUBLISHED_NAMES.size(); ++i) {
        if (PUBLISHED_NAMES[i] == key) {
            return i;
        }
    }
    return PUBLISHED_NAMES.size();
}

}  // namespace

std::string collapse_space(std::string_view text) {
    std::string out;
    bool pending_space = false;
    for (const char c : text) {
        if (is_html_space(c)) {
            // The space is written only once another character follows, so leading and trailing
            // runs vanish: "  a \n b " becomes "a b".
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) {
            out += ' ';
            pending_space = false;
        }
        out += c;
    }
    return out;
}

// Only the description loses its ellipsis, then the shorter text must begin the longer. "A storm
// hit the coast..." is cut to 21 bytes and matches a block reading "A storm hit the coast on
// Monday." Equal texts match at any length, but an empty one never does.
bool says_the_description(std::string_view text, std::string_view description) {
    // Shorter than this, a match may be a word both happen to begin with.
    constexpr std::size_t SHORTEST = 12;
    for (const std::string_view ellipsis : {"\u2026", "..."}) {
        if (description.ends_with(ellipsis)) {
            description.remove_suffix(ellipsis.size());
        }
    }
    if (text.empty() || description.empty()) {
        return false;
    }
    const std::string_view shorter = text.size() < description.size() ? text : description;
    const std::string_view longer = text.size() < description.size() ? description : text;
    return shorter == longer || (shorter.size() >= SHORTEST && longer.starts_with(shorter));
}

// Called after start has counted the element, so capture_depth_ is that element's own depth.
void MetadataReader::begin_capture(Capture what, std::size_t limit) {
    capture_ = what;
    capture_limit_ = limit;
    capture_depth_ = depth_;
    captured_.clear();
}

void MetadataReader::start(std::string_view name, std::span<const HtmlAttribute> attributes,
                           std::uint32_t block) {
    ++depth_;
    // Meta tags, times and datePublished are read even during a capture, since they need
    // attributes alone and leave the capture untouched.
    if (name == "meta") {
        read_meta(attributes);
    } else if (name == "time" && time_datetime_.empty()) {
        time_datetime_ = collapse_space(attribute(attributes, "datetime").substr(0, 64));
    }
    const std::string_view itemprop = attribute(attributes, "itemprop");
    if (itemprop == "datePublished" && found_.published.empty()) {
        std::string_view value = attribute(attributes, "content");
        value = value.empty() ? attribute(attributes, "datetime") : value;
        found_.published = collapse_space(value.substr(0, 64));
    }
    // Captures do not nest: an h1 or author inside a captured element only adds its text to the
    // capture already running.
    if (capture_ != Capture::none) {
        return;
    }
    // Elements that open no block are passed over here, so the heading goes on waiting for the
    // first one that does.
    if (awaiting_after_heading_ && block != static_cast<std::uint32_t>(-1)) {
        awaiting_after_heading_ = false;
        // Another h1 is a heading of its own, which the title may be.
        if (name != "h1") {
            found_.headings.back().next_block = block;
            begin_capture(Capture::after_heading, SHORT_TEXT);
            return;
        }
    }
    if (name == "title" && found_.document_title.empty()) {
        begin_capture(Capture::title, SHORT_TEXT);
    } else if (name == "script" &&
               lowered(attribute(attributes, "type")) == "application/ld+json" &&
               json_ld_.size() < JSON_LD_LIMIT) {
        // Several blocks of JSON-LD are read one after the other; a line end keeps them apart.
        json_ld_ += '\n';
        begin_capture(Capture::json_ld, JSON_LD_LIMIT);
    } else if (name == "h1" && block != static_cast<std::uint32_t>(-1) &&
               found_.headings.size() < HEADINGS_KEPT) {
        capture_block_ = block;
        begin_capture(Capture::heading, SHORT_TEXT);
    } else if (itemprop == "author" && found_.author.empty()) {
        // A content attribute is preferred to the element's visible text.
        const std::string_view content = attribute(attributes, "content");
        if (!content.empty()) {
            found_.author = collapse_space(content.substr(0, SHORT_TEXT));
        } else {
            begin_capture(Capture::author, SHORT_TEXT);
        }
    }
}

void MetadataReader::end(std::string_view) {
    // With an h1 at depth 5 and a span inside it at 6, the span's end leaves the capture running
    // and the h1's closes it. The comparison must come before depth_ is lowered.
    if (capture_ != Capture::none && depth_ == capture_depth_) {
        switch (capture_) {
            case Capture::title:
                found_.document_title = collapse_space(captured_);
                break;
            case Capture::heading:
                // The heading is stored without a next block; the fields are filled in later if
                // one starts.
                found_.headings.push_back(
                    Heading{capture_block_, collapse_space(captured_), NO_HEADING_NEXT, {}});
                awaiting_after_heading_ = true;
                break;
            case Capture::after_heading:
                found_.headings.back().next_text = collapse_space(captured_);
                break;
            case Capture::author:
                found_.author = collapse_space(captured_);
                break;
            // Its text already went straight into json_ld_, so there is nothing to store.
            case Capture::json_ld:
            case Capture::none:
                break;
        }
        capture_ = Capture::none;
    }
    --depth_;
}

void MetadataReader::text(std::string_view content) {
    if (capture_ == Capture::json_ld) {
        // The inner min keeps the subtraction from wrapping below zero, as the sizes are unsigned.
        json_ld_.append(
            content.substr(0, JSON_LD_LIMIT - std::min(json_ld_.size(), JSON_LD_LIMIT)));
    } else if (capture_ != Capture::none && captured_.size() < capture_limit_) {
        captured_.append(content.substr(0, capture_limit_ - captured_.size()));
    }
}

void MetadataReader::read_meta(std::span<const HtmlAttribute> attributes) {
    std::string key = lowered(attribute(attributes, "property"));
    if (key.empty()) {
        key = lowered(attribute(attributes, "name"));
    }
    if (key.empty()) {
        key = lowered(attribute(attributes, "itemprop"));
    }
    const std::string content =
        collapse_space(attribute(attributes, "content").substr(0, SHORT_TEXT));
    // A tag with empty content is ignored, so it cannot keep a later one from filling the field.
    if (key.empty() || content.empty()) {
        return;
    }
    // Names sharing a field have no rank among them: the first in page order stays.
    if ((key == "og:title" || key == "twitter:title") && found_.og_title.empty()) {
        found_.og_title = content;
    } else if ((key == "description" || key == "og:description") && found_.description.empty()) {
        found_.description = content;
    } else if ((key == "og:site_name" || key == "application-name") && found_.site_name.empty()) {
        found_.site_name = content;
    } else if ((key == "author" || key == "article:author" || key == "byl") &&
               meta_author_.empty() && !looks_like_address(content)) {
        meta_author_ =
            content.starts_with("By ") || content.starts_with("by ") ? content.substr(3) : content;
    } else if (const std::size_t rank = rank_of_published(key); rank < PUBLISHED_NAMES.size()) {
        // The most specific name wins, whatever the order the page gives them in.
        if (meta_published_.empty() || rank < published_rank_) {
            meta_published_ = content;
            published_rank_ = rank;
        }
    }
}

// Works on a copy and parses the JSON-LD anew at each call. The author comes from JSON-LD, then
// microdata, then meta tags; the date from JSON-LD, meta tags, microdata, then the first <time>
// with a datetime. For the site name the order turns round: the meta tag goes before the JSON-LD
// publisher.
StatedMetadata MetadataReader::stated() const {
    StatedMetadata stated = found_;
    const JsonLdArticle structured = read_json_ld(json_ld_);
    if (!structured.headline.empty()) {
        stated.headline = collapse_space(structured.headline);
    }
    if (!structured.author.empty()) {
        stated.author = collapse_space(structured.author);
    } else if (stated.author.empty()) {
        stated.author = meta_author_;
    }
    if (!structured.published.empty()) {
        stated.published = structured.published;
    } else if (!meta_published_.empty()) {
        stated.published = meta_published_;
    } else if (stated.published.empty()) {
        stated.published = time_datetime_;
    }
    if (stated.site_name.empty()) {
        stated.site_name = collapse_space(structured.publisher);
    }
    return stated;
}

}  // namespace quorvel::article
