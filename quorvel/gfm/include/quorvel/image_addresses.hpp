// Which address an <img> stands for, and how a page's relative addresses are resolved: the rules
// the faithful writer follows, public so that a caller that saves the images beside the article
// finds the same images and the same addresses as the writer.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "quorvel/html_events.hpp"

namespace quorvel::gfm {

// The address of an image: a lazy-loading attribute (data-src, data-original, data-actualsrc)
// wins over a `src` that is missing, inline data, or a placeholder; `src` itself when no lazy
// attribute names anything; empty when the image names no address.
std::string_view image_source(std::span<const HtmlAttribute> attributes);

// `reference` resolved against `base` as a browser does; unchanged when `base` is empty or
// `reference` already names its scheme.
std::string resolve_url(std::string_view base, std::string_view reference);

}  // namespace quorvel::gfm
