#include <string>

#include "attributes.hpp"
#include "quorvel/image_addresses.hpp"

namespace quorvel::gfm {

// A picture opening or closing leaves the one around it without a source: its first one is
// behind it already, and what follows in it is not what the browser would choose.
void PictureSources::start_picture() {
    ++open_;
    source_.clear();
}

void PictureSources::end_picture() {
    if (open_ > 0) {
        --open_;
    }
    source_.clear();
}

void PictureSources::source(std::span<const HtmlAttribute> attributes) {
    if (open_ == 0 || !source_.empty()) {
        return;
    }
    for (const std::string_view set : {"data-srcset", "srcset"}) {
        source_ = largest_candidate(attribute(attributes, set).value_or(""));
        if (!source_.empty()) {
            return;
        }
    }
}

std::string_view PictureSources::image(std::span<const HtmlAttribute> attributes) const {
    const ImageChoice choice = choose_image_source(attributes);
    return choice.placeholder && !source_.empty() ? std::string_view(source_) : choice.address;
}

}  // namespace quorvel::gfm
