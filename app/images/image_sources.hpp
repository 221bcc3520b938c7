// Pointing the images of an article body elsewhere (at local copies) as its events go to the HTML
// writer, for the table-driven converter.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "page/body_tag_scope.hpp"
#include "page/html_writer.hpp"
#include "quorvel/html_events.hpp"

namespace clip2md {

// Given the address an image is fetched from, the source the body is to name instead.
using ImageSourceFor = std::function<std::string(std::string_view address)>;

// Passes the events on to writer, each <img> that names an http or https address (see
// image_request_address(), over its attributes as the writer writes them) with its src set to
// what source_for gives for that address. Names are read as body_tag_scope.hpp says. Without a
// writer, it only tells source_for of the images, in order.
class ImageSources final : public quorvel::HtmlEventSink {
  public:
    ImageSources(HtmlWriter* writer, std::string page_url, ImageSourceFor source_for);

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override;
    void end_element(std::string_view name) override;
    void text(std::string_view content, quorvel::TextKind kind) override;
    void comment(std::string_view content) override;
    void processing_instruction(std::string_view target,
                                std::optional<std::string_view> data) override;

  private:
    HtmlWriter* writer_;
    std::string page_url_;
    ImageSourceFor source_for_;
    BodyTagScope scope_;
    std::vector<quorvel::HtmlAttribute> written_;     // an image's attributes as written, reused
    std::vector<std::optional<std::string>> values_;  // their values
};

}  // namespace clip2md
