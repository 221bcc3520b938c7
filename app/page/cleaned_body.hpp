// A recorded article body as the table-driven converter reads it: cleaned up and written as
// HTML, its images pointed at local copies when they are saved.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "images/image_sources.hpp"
#include "quorvel/event_recording.hpp"

namespace clip2md {

// Where the body points its images instead of where the page does (see ImageSources): the
// address they resolve against, and the source for each.
struct ImagePointing {
    std::string page_url;
    ImageSourceFor source_for;
};

// Appends to out the body cleaned up (see BodyCleanup) and written by HtmlWriter, with its images
// pointed as point_images says when given.
void write_cleaned_body(const quorvel::EventRecording& body,
                        const std::optional<ImagePointing>& point_images, std::string& out);

// The addresses of the images that write_cleaned_body() points, in order.
std::vector<std::string> cleaned_body_image_addresses(const quorvel::EventRecording& body,
                                                      std::string_view page_url);

}  // namespace clip2md
