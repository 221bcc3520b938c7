// What a downloaded image's Content-Type says: whether it is an image, and the file extension
// the saved copy gets.
#pragma once

#include <optional>
#include <string_view>

namespace clip2md {

// The extension (without the dot) for an image/* Content-Type, parameters and case ignored;
// nothing for any other type. An image type without a known extension gets "bin": a name made
// from what a server sends could be one the system would run when opened.
std::optional<std::string_view> image_extension(std::string_view content_type);

}  // namespace clip2md
