// Preparing an article body for the table-driven converter, as its events go to the HTML writer.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "page/body_tag_scope.hpp"
#include "quorvel/html_events.hpp"

namespace clip2md {

// Passes the events on to next (the HTML writer, or a filter in front of it) with every <a>
// element's start and end left out, so that link text stays in place, and every <br> in place of
// a line feed, so that lines keep apart. Names are read as body_tag_scope.hpp says: <abbr> and
// <article> stay, and nothing in a comment, a script or a style changes.
class BodyCleanup final : public quorvel::HtmlEventSink {
  public:
    explicit BodyCleanup(quorvel::HtmlEventSink& next) : next_(next) {}

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override;
    void end_element(std::string_view name) override;
    void text(std::string_view content, quorvel::TextKind kind) override;
    void comment(std::string_view content) override;
    void processing_instruction(std::string_view target,
                                std::optional<std::string_view> data) override;

  private:
    // What became of each open element's start tag, so that its end goes the same way.
    enum class Start { passed, left_out, line_feed };

    // The end tag of an element whose start was not passed on, written as it is.
    void write_end_tag(std::string_view name);

    quorvel::HtmlEventSink& next_;
    BodyTagScope scope_;
    std::vector<Start> open_;
    std::size_t inside_line_break_ = 0;  // a void <br> and what is opened in it: never written
};

}  // namespace clip2md
