// Links and images, with addresses resolved against the page and lazy images found.

#include <utility>

#include "url_text.hpp"
#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

void GfmWriter::State::start_image(const ElementStart& element, std::uint32_t&) {
    const std::string_view source = pictures.image(element.attributes);
    // Only an image that has a place is asked for its address (which may download it).
    if (source.empty() || !ensure_segment()) {
        return;
    }
    std::string address = resolve_url(options.base_url, source);
    if (options.image_address) {
        if (auto replaced = options.image_address(address)) {
            address = std::move(*replaced);
        }
    }
    write_image(attribute(element.attributes, "alt").value_or(""), address,
                attribute(element.attributes, "title").value_or(""));
}

void GfmWriter::State::start_link(const ElementStart& element, std::uint32_t& flags) {
    const auto href = attribute(element.attributes, "href");
    if (!href || trim_html_space(*href).starts_with("javascript:")) {
        return;
    }
    push_link(resolve_url(options.base_url, trim_html_space(*href)),
              attribute(element.attributes, "title").value_or(""));
    flags |= POPS_SPAN | ENDS_INLINE_ONLY;
}

}  // namespace quorvel
