// An article's images saved for reading offline: fetched into a staging folder beside the
// article, with the body pointed at the copies, until the save commits the folder or drops it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "images/article_images.hpp"
#include "images/body_images.hpp"
#include "quorvel/event_recording.hpp"
#include "save/staging_folder.hpp"

namespace clip2md {

class LocalImages {
  public:
    // folder: where the article is saved, and the staging folder is made. The settings' referer
    // is also the address relative image addresses are resolved against.
    LocalImages(std::filesystem::path folder, ImageFetchSettings settings,
                ImageProgress progress = {});
    LocalImages(const LocalImages&) = delete;
    LocalImages& operator=(const LocalImages&) = delete;

    // Fetches each of the images' addresses once, in order; each saved one gets a local
    // reference, "<assets_name>/<file>" as a relative reference. Throws ArticleError (write)
    // naming the assets folder when the staging folder cannot be made or an image cannot be
    // written in it: the disk's fault fails the save, not the image.
    void fetch(std::span<const std::string> images, std::string_view assets_name);

    // The same for a body recorded as the page was parsed: its images are those of its <img>
    // start events, by the rule of image_request_address(), each with the <picture> around it.
    void fetch(const quorvel::EventRecording& body, std::string_view assets_name);

    // Where the body is to point the image fetched from address: at its copy when it was
    // saved, else at the address itself.
    std::string source_for(std::string_view address) const;

    // The reference to the copy of the image at address (as the faithful writer resolves it),
    // or nothing when it was not saved.
    std::optional<std::string> local_reference(std::string_view address) const;

    // The folder holding the copies, when at least one image was saved; what is still there
    // of it when this is destroyed (not moved into place by a commit) is removed then.
    std::optional<std::filesystem::path> staged() const;

    // Distinct images saved and failed, and why the first failure failed ("" when none did).
    std::size_t saved() const { return saved_; }
    std::size_t failed() const { return failed_; }
    const std::string& first_failure() const { return first_failure_; }

  private:
    std::filesystem::path folder_;
    ImageFetchSettings settings_;
    ImageProgress progress_;
    std::optional<StagingFolder> staging_;
    std::unordered_map<std::string, std::string> references_;  // address to local reference
    std::size_t saved_ = 0;
    std::size_t failed_ = 0;
    std::string first_failure_;
};

}  // namespace clip2md
