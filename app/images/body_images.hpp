// The addresses of an article's images: which an <img> stands for, and how they are written.
#pragma once

#include <optional>
#include <quorvel/image_addresses.hpp>
#include <span>
#include <string>
#include <string_view>

#include "quorvel/html_events.hpp"

namespace clip2md {

// The address an <img> with these attributes is fetched from (its src, or a lazy-loading
// attribute where the src is missing, inline data or a placeholder: the rule the faithful writer
// follows) resolved against page_url, or nothing when it names no http or https address.
// Given the pictures around it, the source of the innermost names the image in place of a
// placeholder, as the faithful writer reads it.
std::optional<std::string> image_request_address(std::span<const quorvel::HtmlAttribute> attributes,
                                                 std::string_view page_url,
                                                 const quorvel::gfm::PictureSources& pictures = {});

// The address with what a request line cannot hold percent-encoded (white space, control
// characters, non-ASCII bytes, quotes, angle brackets and the like; "%" stays, so an encoded
// address stays the same) and without its fragment, which never reaches the server.
std::string fetchable_address(std::string_view address);

// A relative path (UTF-8, "/" between its parts) as a URL reference: every byte but ASCII
// letters, digits, "-._~" and "/" percent-encoded, so that no name can be read as a scheme, a
// query or a fragment.
std::string relative_reference(std::string_view path);

}  // namespace clip2md
