/*
 * Turns the images of an article body into local copies and tells the body where to point each
 * one. A recorded body is replayed through an event sink that gathers image addresses, and these
 * go to the overload taking a list, which drops repeats, downloads into a staging folder and notes
 * each outcome. The lookups and staged() read what that call stored, so before a fetch they find
 * no copies.
 */
#include "images/local_images.hpp"

#include <optional>
#include <quorvel/image_addresses.hpp>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "save/article_file.hpp"
#include "save/staging_folder.hpp"

namespace clip2md {

namespace {

// The addresses of a body's images in order, each read with the <picture> around it, as the
// faithful writer reads them.
class PictureAwareImages final : public quorvel::HtmlEventSink {
  public:
    // Keeps a view, not a copy: the text of page_url must outlive this object.
    explicit PictureAwareImages(std::string_view page_url) : page_url_(page_url) {}

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override {
        if (name == "picture") {
            pictures_.start_picture();
        } else if (name == "source") {
            pictures_.source(attributes);
        } else if (name == "img") {
            // The address is settled at the <img> start event, from the <source> elements passed
            // on by then, so events must arrive in document order. An image without an address is
            // left out and counts neither as saved nor as failed.
            if (std::optional<std::string> address =
                    image_request_address(attributes, page_url_, pictures_)) {
                addresses.push_back(std::move(*address));
            }
        }
    }
    void end_element(std::string_view name) override {
        if (name == "picture") {
            pictures_.end_picture();
        }
    }
    void text(std::string_view /*content*/, quorvel::TextKind /*kind*/) override {}
    void comment(std::string_view /*content*/) override {}

    std::vector<std::string> addresses;

  private:
    std::string_view page_url_;
    quorvel::gfm::PictureSources pictures_;
};

}  // namespace

LocalImages::LocalImages(std::filesystem::path folder, ImageFetchSettings settings,
                         ImageProgress progress)
    : folder_(std::move(folder)), settings_(std::move(settings)), progress_(std::move(progress)) {}

void LocalImages::fetch(const quorvel::EventRecording& body, std::string_view assets_name) {
    PictureAwareImages images(settings_.referer);
    body.replay(images);
    fetch(images.addresses, assets_name);
}

void LocalImages::fetch(std::span<const std::string> images, std::string_view assets_name) {
    if (images.empty()) {
        return;
    }
    // Each address once, in the order of the body, so that the counts are of images.
    std::vector<std::string> addresses;
    // Holds views into the caller's strings, not into addresses, whose strings move when that
    // vector grows. For a, b, a the list becomes a, b.
    std::unordered_set<std::string_view> seen;
    for (const std::string& image : images) {
        if (seen.insert(image).second) {
            addresses.push_back(image);
        }
    }
    std::vector<ImageOutcome> outcomes;
    try {
        staging_.emplace(folder_);
        outcomes = fetch_images(addresses, staging_->path(), settings_, progress_);
    } catch (const std::system_error& error) {
        // The images of this save cannot all be kept: the save fails, and the earlier one,
        // whose folder may hold the very same images, stays.
        fail_to_write(folder_ / utf8_path(assets_name), error.code().message());
    }
    // Outcomes are matched to addresses by position, so the list must keep its order after the
    // fetch.
    for (std::size_t i = 0; i < addresses.size() && i < outcomes.size(); ++i) {
        // An empty file name marks a failed image; it gets no reference, and the body keeps its
        // original address.
        if (outcomes[i].file_name.empty()) {
            ++failed_;
            if (first_failure_.empty()) {
                first_failure_ = outcomes[i].failure;
            }
            continue;
        }
        ++saved_;
        references_.emplace(addresses[i], relative_reference(std::string(assets_name) + "/" +
                                                             outcomes[i].file_name));
    }
}

// Looks the address up exactly as given, whereas local_reference() passes it through
// fetchable_address() first.
std::string LocalImages::source_for(std::string_view address) const {
    const auto local = references_.find(std::string(address));
    return local == references_.end() ? std::string(address) : local->second;
}

std::optional<std::string> LocalImages::local_reference(std::string_view address) const {
    const auto local = references_.find(fetchable_address(address));
    if (local == references_.end()) {
        return std::nullopt;
    }
    return local->second;
}

std::optional<std::filesystem::path> LocalImages::staged() const {
    // saved_ rises only after staging_ was filled, so a count above zero means there is a folder
    // to read.
    if (saved_ == 0) {
        return std::nullopt;
    }
    return staging_->path();
}

}  // namespace clip2md
