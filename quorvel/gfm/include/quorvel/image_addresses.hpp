// Which address an <img> stands for, and how a page's relative addresses are resolved: the rules
// the faithful writer follows, public so that a caller that saves the images beside the article
// finds the same images and the same addresses as the writer.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "quorvel/html_events.hpp"

namespace quorvel::gfm {

// The address of an image: a lazy-loading attribute (data-lazy-src, data-src, data-original,
// data-actualsrc) naming an image wins over `src`, then the largest candidate of data-srcset;
// `src` where it names an image, else the largest candidate of `srcset` where `src` is missing,
// inline data or a placeholder; `src` itself when nothing else names anything; empty when the
// image names no address.
std::string_view image_source(std::span<const HtmlAttribute> attributes);

// `reference` resolved against `base` as a browser does; unchanged when `base` is empty or
// `reference` already names its scheme.
std::string resolve_url(std::string_view base, std::string_view reference);

}  // namespace quorvel::gfm
