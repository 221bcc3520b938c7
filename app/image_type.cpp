/*
 * Maps a Content-Type header to a file extension in two steps: the header is reduced to its bare
 * lower-case media type, which is then looked up by binary search in a sorted table. Types outside
 * image/ give nothing, and image types missing from the table share one neutral extension.
 */
#include "image_type.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace clip2md {
namespace {

constexpr std::string_view UNKNOWN_IMAGE_EXTENSION = "bin";

// Media types, in order, with the extension their files usually have; the x- and older names
// are the ones servers still send.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> IMAGE_EXTENSIONS{{
    {"image/apng", "apng"},         {"image/avif", "avif"},
    {"image/bmp", "bmp"},           {"image/gif", "gif"},
    {"image/heic", "heic"},         {"image/heif", "heif"},
    {"image/jpeg", "jpg"},          {"image/jpg", "jpg"},
    {"image/jxl", "jxl"},           {"image/pjpeg", "jpg"},
    {"image/png", "png"},           {"image/svg+xml", "svg"},
    {"image/tiff", "tif"},          {"image/vnd.microsoft.icon", "ico"},
    {"image/webp", "webp"},         {"image/x-icon", "ico"},
    {"image/x-ms-bmp", "bmp"},      {"image/x-png", "png"},
    {"image/x-windows-bmp", "bmp"},
}};

// The binary search below needs this order. Pairs compare by media type first, so a row added in
// the wrong place stops the build.
static_assert(std::is_sorted(IMAGE_EXTENSIONS.begin(), IMAGE_EXTENSIONS.end()));

// "Image/PNG ; charset=x" -> "image/png".
std::string media_type(std::string_view content_type) {
    // Without a ";" find gives npos, and substr then keeps the whole text.
    content_type = content_type.substr(0, content_type.find(';'));
    const auto first = content_type.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // For " image/png " the first kept index is 1 and the last 9, so the length is 9 - 1 + 1 = 9.
    content_type = content_type.substr(first, content_type.find_last_not_of(" \t") - first + 1);
    std::string lower(content_type);
    // Only ASCII letters change, whatever the locale.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

}  // namespace

// The returned view points into the constant table or literal, so it stays valid after the local
// string is gone.
std::optional<std::string_view> image_extension(std::string_view content_type) {
    const std::string type = media_type(content_type);
    constexpr std::string_view IMAGE_PREFIX = "image/";
    // The size test also refuses a bare "image/" with no subtype.
    if (type.size() <= IMAGE_PREFIX.size() || !type.starts_with(IMAGE_PREFIX)) {
        return std::nullopt;
    }
    const auto found = std::lower_bound(
        IMAGE_EXTENSIONS.begin(), IMAGE_EXTENSIONS.end(), type,
        [](const auto& entry, const std::string& wanted) { return entry.first < wanted; });
    // lower_bound gives the first entry not less than type, which may be a neighbour: "image/foo"
    // lands on "image/gif", fails this test and gets "bin".
    if (found != IMAGE_EXTENSIONS.end() && found->first == type) {
        return found->second;
    }
    return UNKNOWN_IMAGE_EXTENSION;
}

}  // namespace clip2md
