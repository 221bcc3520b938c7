// Downloading an article's images into a folder, each file named by its content.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace clip2md {

inline constexpr std::size_t MAX_IMAGES_PER_ARTICLE = 300;
inline constexpr std::size_t MAX_IMAGE_BYTES = 20 * 1024 * 1024;

struct ImageFetchSettings {
    std::string referer;       // the article page's address, sent as Referer
    std::string cookie_file;   // as SaveSettings::cookie_file; "" for none
    std::size_t parallel = 4;  // downloads at once
};

struct ImageOutcome {
    // The saved file's name inside the folder (content hash + extension); "" when it failed.
    std::string file_name;
    // "" when saved; otherwise the cause in a few words for the user (see messages.hpp).
    std::string failure;
};

// (done, total) after each finished download; called on the calling thread.
using ImageProgress = std::function<void(std::size_t done, std::size_t total)>;

// Downloads each distinct absolute http(s) address into folder (which exists); one outcome per
// address given, in order (the same address twice is fetched once and shares its outcome).
// Addresses beyond the first MAX_IMAGES_PER_ARTICLE distinct ones are not fetched and fail.
// Only a 2xx answer of an image/* type whose first bytes agree (see saved_image_extension()) is
// kept, at most MAX_IMAGE_BYTES, all within a time limit for the whole article; an SVG is kept
// without its scripts (see svg_without_scripts()), or not at all. Each file is named by the
// first 128 bits of its bytes' SHA-256 in hex and an extension from what its bytes are, so
// equal bytes end in one file, written through to the disk; a failed download leaves no file
// behind. A file that cannot be written (a full disk,
// say) is no fault of the image's: no further image is written, and std::system_error with the
// system's reason is thrown, leaving the files saved so far for the caller to drop with the
// folder.
std::vector<ImageOutcome> fetch_images(std::span<const std::string> addresses,
                                       const std::filesystem::path& folder,
                                       const ImageFetchSettings& settings,
                                       const ImageProgress& progress = {});

}  // namespace clip2md
