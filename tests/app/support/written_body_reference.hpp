// The article body's clean-up and image sources as they were made before the body's filters: on
// the body written out as HTML, reading its tags back from the text. Kept for the tests to hold
// the filters against, byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "page/css_selector.hpp"

namespace clip2md::testing_support {

// The markup with the start and end tags of every <a> element removed and every <br> start tag
// replaced by a line feed, tags read from the text.
std::string clean_written_body(std::string_view markup);

// An <img> of the written body that names an http or https address.
struct WrittenImage {
    std::string address;
    std::size_t tag_start;
    std::size_t name_end;
    std::optional<std::size_t> src_start;
    std::size_t src_end = 0;
};

// Each <img> of the written body, in order, whose address resolved against page_url is an http
// or https address.
std::vector<WrittenImage> find_written_images(std::string_view body, std::string_view page_url);

// body with the src of images[i] set to sources[i] (added to a tag that has none).
std::string with_written_image_sources(std::string_view body, std::span<const WrittenImage> images,
                                       std::span<const std::string> sources);

// An article body as the table-driven converter is given it, and the images it points elsewhere.
struct PointedBody {
    std::string html;
    std::vector<std::string> images;  // the request addresses, in order
};

// The first element that selector selects on the page (UTF-8), cleaned up and with its images
// pointed at "local/<index>.png", made the old way: written as HTML, then its tags read back.
PointedBody pointed_by_text(const std::string& page, const CssSelector& selector,
                            std::string_view page_url);

// The same made by the body's filters, on the events of the same pass over the page.
PointedBody pointed_by_filters(const std::string& page, const CssSelector& selector,
                               std::string_view page_url);

}  // namespace clip2md::testing_support
