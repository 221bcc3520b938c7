/*
 * Sits between a source of HTML events and the writer. Each event goes first to scope_, which
 * keeps track of the open elements, and then to the writer if there is one. Only a start tag can
 * be altered on the way: an img with a fetchable address is written with the source that the
 * callback returns.
 */
#include "images/image_sources.hpp"

#include <utility>

#include "images/body_images.hpp"

namespace clip2md {

// The writer is not owned: it may be null, and otherwise must outlive this object.
ImageSources::ImageSources(HtmlWriter* writer, std::string page_url, ImageSourceFor source_for)
    : writer_(writer), page_url_(std::move(page_url)), source_for_(std::move(source_for)) {}

void ImageSources::start_element(std::string_view name,
                                 std::span<const quorvel::HtmlAttribute> attributes) {
    std::optional<std::string> address;
    // scope_.start() stands first so that it sees every element; after the name test it would miss
    // all but images.
    if (scope_.start(name, attributes) && tag_name_is(name, "img")) {
        // The values first, as the views into them must not move.
        values_.clear();
        for (const quorvel::HtmlAttribute& attribute : attributes) {
            values_.push_back(written_attribute_value(name, attribute));
        }
        written_.clear();
        // Both vectors run parallel to attributes, so index i pairs each name with its own written
        // value.
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            written_.push_back({attributes[i].name, values_[i]});
        }
        address = image_request_address(written_, page_url_);
    }
    if (address) {
        // Called once for each such image, repeats included, and before the writer check, so that
        // a run without a writer still reports them.
        const std::string source = source_for_(*address);
        if (writer_ != nullptr) {
            // The writer gets the original attributes; written_ serves only to find the address.
            writer_->start_element_with_source(name, attributes, source);
        }
    } else if (writer_ != nullptr) {
        writer_->start_element(name, attributes);
    }
}

// The scope must see end tags even without a writer, or it would no longer match the start tags it
// was given.
void ImageSources::end_element(std::string_view name) {
    scope_.end(name);
    if (writer_ != nullptr) {
        writer_->end_element(name);
    }
}

void ImageSources::text(std::string_view content, quorvel::TextKind kind) {
    scope_.text(content, kind);
    if (writer_ != nullptr) {
        writer_->text(content, kind);
    }
}

void ImageSources::comment(std::string_view content) {
    scope_.comment(content);
    if (writer_ != nullptr) {
        writer_->comment(content);
    }
}

void ImageSources::processing_instruction(std::string_view target,
                                          std::optional<std::string_view> data) {
    scope_.instruction(target, data);
    if (writer_ != nullptr) {
        writer_->processing_instruction(target, data);
    }
}

}  // namespace clip2md
