// What a downloaded image is: whether its Content-Type says it is an image, whether its first
// bytes agree, and the file extension the saved copy gets.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace clip2md {

// The extension of an SVG image, a document that must be made inert before it is saved.
inline constexpr std::string_view SVG_EXTENSION = "svg";

// The extension (without the dot) for an image/* Content-Type, parameters and case ignored;
// nothing for any other type. An image type without a known extension gets "bin": a name made
// from what a server sends could be one the system would run when opened.
std::optional<std::string_view> image_extension(std::string_view content_type);

// How many first bytes of a download settle what it is (all of it when it is shorter): the
// binary formats show it in their first 16, an SVG's root element may come after an XML
// declaration, comments and a document type.
inline constexpr std::size_t IMAGE_SNIFF_LENGTH = 16 * 1024;

// The extension a downloaded image is saved with, from the extension its Content-Type gave
// (declared, see image_extension()) and its first bytes (head). Bytes of a format this program
// knows (PNG, JPEG, GIF, WebP, AVIF and HEIF, BMP, ICO, TIFF, JPEG XL, SVG) give that format's
// extension, where the declared one names another (a server's mislabelled JPEG stays a JPEG);
// nothing when they are none of these and the declared type is one of them (an error page sent
// as image/png), or the declared type is unknown and the bytes are markup.
std::optional<std::string_view> saved_image_extension(std::string_view declared,
                                                      std::string_view head);

}  // namespace clip2md
