// Which of the events on their way to the HTML writer make tags that the body's filters act on.
// The filters (links unwrapped, line breaks, image sources) have always acted on the tags of the
// body as written, by their names up to the first character that is no ASCII letter or digit
// ("a" for <a:link>), and never on what is written inside a void element (nothing is) or in the
// stretch after a <script> or <style> start tag that ends where "</script" or "</style" is first
// written: the filters keep to that, event by event, so that the body writes as it always has.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "quorvel/html_events.hpp"

namespace clip2md {

// Whether an element of this name makes a tag read as lower: its name up to the first byte that
// is no ASCII letter or digit, starting with a letter, is lower whatever its case.
bool tag_name_is(std::string_view name, std::string_view lower);

// Follows the events that reach the writer; each call says whether that event's tag is one the
// filters act on. Every event must be told, in order.
class BodyTagScope {
  public:
    bool start(std::string_view name, std::span<const quorvel::HtmlAttribute> attributes);
    bool end(std::string_view name);
    void text(std::string_view content, quorvel::TextKind kind);
    void comment(std::string_view content);
    void instruction(std::string_view target, std::optional<std::string_view> data);

  private:
    // Whether what comes next is written at all.
    bool written() const { return inside_void_ == 0; }
    bool reading_tags() const { return written() && raw_end_.empty(); }
    // The stretch of raw text ends where written markup holds its end.
    void end_raw_stretch_in(std::string_view written_markup);

    std::size_t inside_void_ = 0;  // the void element and the elements opened inside it
    std::string_view raw_end_;     // "</script" or "</style" while in a raw stretch
    // For each written open element, whether its text is written as it is (script, style).
    std::vector<bool> raw_text_;
};

}  // namespace clip2md
