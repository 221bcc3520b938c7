// Which address an <img> stands for, and how a page's relative addresses are resolved: the rules
// the faithful writer follows, public so that a caller that saves the images beside the article
// finds the same images and the same addresses as the writer.
#pragma once

#include <cstddef>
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

// The <picture> elements around the images of a document read in order: where an <img> names
// only a placeholder (or nothing), the image is the largest candidate of the first <source> of
// the innermost open picture that names one (data-srcset, else srcset).
class PictureSources {
  public:
    // The start and end of <picture>, and the start of <source> (outside a picture, as in
    // <video>, it names no image).
    void start_picture();
    void end_picture();
    void source(std::span<const HtmlAttribute> attributes);

    // The address of the <img> with these attributes here: image_source(), or the picture's
    // source in place of a placeholder.
    std::string_view image(std::span<const HtmlAttribute> attributes) const;

  private:
    std::size_t open_ = 0;
    std::string source_;  // of the innermost open picture; empty when none named one yet
};

// `reference` resolved against `base` as a browser does; unchanged when `base` is empty or
// `reference` already names its scheme.
std::string resolve_url(std::string_view base, std::string_view reference);

}  // namespace quorvel::gfm
