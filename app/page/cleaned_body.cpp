/*
 * Replays a recorded body through BodyCleanup, either into HTML appended to a string or only to
 * list its image addresses. Both ways put ImageSources behind the clean-up, so the list matches
 * what the writing pass points.
 */
#include "page/cleaned_body.hpp"

#include "page/body_cleanup.hpp"
#include "page/html_writer.hpp"

namespace clip2md {

void write_cleaned_body(const quorvel::EventRecording& body,
                        const std::optional<ImagePointing>& point_images, std::string& out) {
    // Built from the last stage back, since each stage refers to the next and must not outlive it.
    HtmlWriter writer(out);
    if (point_images) {
        ImageSources images(&writer, point_images->page_url, point_images->source_for);
        BodyCleanup cleanup(images);
        body.replay(cleanup);
    } else {
        BodyCleanup cleanup(writer);
        body.replay(cleanup);
    }
}

std::vector<std::string> cleaned_body_image_addresses(const quorvel::EventRecording& body,
                                                      std::string_view page_url) {
    std::vector<std::string> addresses;
    // No writer follows here: the callback is wanted for the address it notes, and returns it
    // because a source is expected.
    ImageSources images(nullptr, std::string(page_url), [&](std::string_view address) {
        addresses.emplace_back(address);
        return std::string(address);
    });
    BodyCleanup cleanup(images);
    body.replay(cleanup);
    return addresses;
}

}  // namespace clip2md
