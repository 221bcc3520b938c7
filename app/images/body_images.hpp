// The images of a serialised article body: which addresses they stand for, and pointing them
// elsewhere (at local copies) without touching any other byte of the body.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/html_events.hpp"

namespace clip2md {

// An <img> of the body that names an http or https address.
struct BodyImage {
    std::string address;  // absolute and as a request takes it, see fetchable_address()
    std::size_t tag_start;
    std::size_t name_end;  // where a src attribute goes when the tag has none
    // Where its src attribute is written, name to value, when it has one.
    std::optional<std::size_t> src_start;
    std::size_t src_end = 0;
};

// Each <img> in body, in order, whose address (its src, or a lazy-loading attribute where the
// src is missing, inline data or a placeholder: the rule the faithful writer follows) resolved
// against page_url is an http or https address. Images of other schemes are left out.
std::vector<BodyImage> find_body_images(std::string_view body, std::string_view page_url);

// The address an <img> with these attributes is fetched from, by the rule find_body_images()
// follows, or nothing when it names no http or https address.
std::optional<std::string> image_request_address(std::span<const quorvel::HtmlAttribute> attributes,
                                                 std::string_view page_url);

// The address with what a request line cannot hold percent-encoded (white space, control
// characters, non-ASCII bytes, quotes, angle brackets and the like; "%" stays, so an encoded
// address stays the same) and without its fragment, which never reaches the server.
std::string fetchable_address(std::string_view address);

// A relative path (UTF-8, "/" between its parts) as a URL reference: every byte but ASCII
// letters, digits, "-._~" and "/" percent-encoded, so that no name can be read as a scheme, a
// query or a fragment.
std::string relative_reference(std::string_view path);

// body with the src of images[i] set to sources[i] (added to a tag that has none); images as
// find_body_images() gave them for this body.
std::string with_image_sources(std::string_view body, std::span<const BodyImage> images,
                               std::span<const std::string> sources);

}  // namespace clip2md
