#include "images/image_type.hpp"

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

static_assert(std::is_sorted(IMAGE_EXTENSIONS.begin(), IMAGE_EXTENSIONS.end()));

// The first bytes of each binary format: bytes at offset, and for some a second mark further
// on. The first that matches wins, so the ISO media files whose brand names AVIF come before
// the rest of their family.
struct Signature {
    std::string_view extension;
    std::size_t offset;
    std::string_view bytes;
    std::size_t second_offset = 0;
    std::string_view second_bytes = {};
};

constexpr std::array<Signature, 14> SIGNATURES{{
    {"png", 0, "\x89PNG\r\n\x1A\n"},
    {"jpg", 0, "\xFF\xD8\xFF"},
    {"gif", 0, "GIF87a"},
    {"gif", 0, "GIF89a"},
    {"webp", 0, "RIFF", 8, "WEBP"},
    {"avif", 4, "ftypavif"},
    {"avif", 4, "ftypavis"},
    {"heif", 4, "ftyp"},
    {"bmp", 0, "BM"},
    {"ico", 0, std::string_view("\0\0\1\0", 4)},
    {"tif", 0, std::string_view("II*\0", 4)},
    {"tif", 0, std::string_view("MM\0*", 4)},
    {"jxl", 0, "\xFF\x0A"},
    {"jxl", 0, std::string_view("\0\0\0\x0CJXL \r\n\x87\n", 12)},
}};

// Declared extensions that stand for the same format as what the bytes show: (declared, shown).
// The declared name is kept, being the more exact.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> SAME_FORMAT{{
    {"apng", "png"},
    {"avif", "heif"},
    {"heic", "heif"},
}};

bool matches(std::string_view head, const Signature& signature) {
    return head.substr(std::min(signature.offset, head.size())).starts_with(signature.bytes) &&
           head.substr(std::min(signature.second_offset, head.size()))
               .starts_with(signature.second_bytes);
}

bool is_xml_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the first element of head, after an XML declaration, comments, processing
// instructions and a document type, is <svg> (with a namespace prefix or without).
bool is_svg(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    for (;;) {
        while (!head.empty() && is_xml_space(head.front())) {
            head.remove_prefix(1);
        }
        if (!head.starts_with('<')) {
            return false;
        }
        const std::string_view closer = head.starts_with("<!--") ? "-->"
                                        : head.starts_with("<?") ? "?>"
                                        : head.starts_with("<!") ? ">"
                                                                 : "";
        if (closer.empty()) {
            break;
        }
        // A document type may hold declarations in brackets, each with its own ">".
        const std::size_t bracket = head.find('[');
        const std::size_t from =
            closer == ">" && bracket < head.find('>') ? head.find(']', bracket) : 2;
        const std::size_t end = head.find(closer, from);
        if (end == std::string_view::npos) {
            return false;
        }
        head.remove_prefix(end + closer.size());
    }
    const std::size_t name_end = head.find_first_of(" \t\n\r/>", 1);
    if (name_end == std::string_view::npos) {
        return false;
    }
    const std::string_view name = head.substr(1, name_end - 1);
    const std::size_t colon = name.find(':');
    return (colon == std::string_view::npos ? name : name.substr(colon + 1)) == "svg";
}

// The extension of the format head shows, or nothing for none this program knows.
std::optional<std::string_view> shown_extension(std::string_view head) {
    for (const Signature& signature : SIGNATURES) {
        if (matches(head, signature)) {
            return signature.extension;
        }
    }
    if (is_svg(head)) {
        return SVG_EXTENSION;
    }
    return std::nullopt;
}

// Whether files of this declared extension have a format whose bytes shown_extension() knows.
bool has_known_format(std::string_view declared) {
    return declared == SVG_EXTENSION ||
           std::any_of(SIGNATURES.begin(), SIGNATURES.end(),
                       [&](const Signature& s) { return s.extension == declared; }) ||
           std::any_of(SAME_FORMAT.begin(), SAME_FORMAT.end(),
                       [&](const auto& same) { return same.first == declared; });
}

// Whether head starts, after white space, like markup: what a server sends as its error page.
bool looks_like_markup(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    const std::size_t first = head.find_first_not_of(" \t\n\r\f");
    return first != std::string_view::npos && head[first] == '<';
}

// "Image/PNG ; charset=x" -> "image/png".
std::string media_type(std::string_view content_type) {
    content_type = content_type.substr(0, content_type.find(';'));
    const auto first = content_type.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    content_type = content_type.substr(first, content_type.find_last_not_of(" \t") - first + 1);
    std::string lower(content_type);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

}  // namespace

std::optional<std::string_view> image_extension(std::string_view content_type) {
    const std::string type = media_type(content_type);
    constexpr std::string_view IMAGE_PREFIX = "image/";
    if (type.size() <= IMAGE_PREFIX.size() || !type.starts_with(IMAGE_PREFIX)) {
        return std::nullopt;
    }
    const auto found = std::lower_bound(
        IMAGE_EXTENSIONS.begin(), IMAGE_EXTENSIONS.end(), type,
        [](const auto& entry, const std::string& wanted) { return entry.first < wanted; });
    if (found != IMAGE_EXTENSIONS.end() && found->first == type) {
        return found->second;
    }
    return UNKNOWN_IMAGE_EXTENSION;
}

std::optional<std::string_view> saved_image_extension(std::string_view declared,
                                                      std::string_view head) {
    if (const std::optional<std::string_view> shown = shown_extension(head)) {
        const bool same_format = std::find(SAME_FORMAT.begin(), SAME_FORMAT.end(),
                                           std::pair(declared, *shown)) != SAME_FORMAT.end();
        return same_format ? declared : *shown;
    }
    if (has_known_format(declared) || looks_like_markup(head)) {
        return std::nullopt;
    }
    return declared;
}

}  // namespace clip2md
