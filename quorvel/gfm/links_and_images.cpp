// Links and images, with addresses resolved against the page and lazy images found.

#include <utility>

#include "url_text.hpp"
#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

void GfmWriter::State::start_image(const ElementStart& element, std::uint32_t&) {
    const Attributes attributes = element.attributes;
    const ImageChoice choice = choose_image_source(attributes);
    const std::string_view source =
        choice.placeholder && !picture_source.empty() ? picture_source : choice.address;
    if (source.empty() || !begin_markup()) {
        return;
    }
    std::string address = resolve_url(options.base_url, source);
    if (options.image_address) {
        if (auto replaced = options.image_address(address)) {
            address = std::move(*replaced);
        }
    }
    out += "![";
    at_line_start = false;
    append_collapsed(attribute(attributes, "alt").value_or(""),
                     [&](std::string_view word) { append_word(word, 0, word.size(), false); });
    out += "](";
    append_destination(out, address);
    append_title(out, attribute(attributes, "title").value_or(""));
    out += ')';
    end_markup();
}

void GfmWriter::State::start_link(const ElementStart& element, std::uint32_t& flags) {
    const Attributes attributes = element.attributes;
    const auto href = attribute(attributes, "href");
    if (!href || trimmed(*href).starts_with("javascript:")) {
        return;
    }
    std::string closer = "](";
    append_destination(closer, resolve_url(options.base_url, trimmed(*href)));
    append_title(closer, attribute(attributes, "title").value_or(""));
    closer += ')';
    push_span(SpanKind::link, "[", closer);
    ++inline_only;
    flags |= POPS_SPAN | ENDS_INLINE_ONLY;
}

}  // namespace quorvel
