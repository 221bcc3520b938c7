// Which Content-Types are images, and the extension each saved image gets.
#include "image_type.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace clip2md {
namespace {

struct Case {
    std::string_view content_type;
    std::optional<std::string_view> extension;
};

const Case CASES[] = {
    {"image/png", "png"},
    {"image/jpeg", "jpg"},
    {"image/pjpeg", "jpg"},
    {"image/gif", "gif"},
    {"image/webp", "webp"},
    {"image/svg+xml", "svg"},
    {"image/avif", "avif"},
    {"image/bmp", "bmp"},
    {"image/x-icon", "ico"},
    {"image/vnd.microsoft.icon", "ico"},
    // Servers write the type in any case and with parameters and spaces.
    {"IMAGE/PNG", "png"},
    {"image/jpeg; charset=binary", "jpg"},
    {"  image/webp ;q=1", "webp"},
    // An image type without a known extension is kept, under a name nothing runs.
    {"image/x-made-up", "bin"},
    {"image/exe", "bin"},
    {"image/svg+xml.exe", "bin"},
    // Not images at all.
    {"text/html", std::nullopt},
    {"text/html; charset=utf-8", std::nullopt},
    {"application/octet-stream", std::nullopt},
    {"image/", std::nullopt},
    {"image", std::nullopt},
    {"imagex/png", std::nullopt},
    {"", std::nullopt},
};

TEST(ImageType, ExtensionFromTheContentType) {
    for (const Case& c : CASES) {
        EXPECT_EQ(image_extension(c.content_type), c.extension) << '"' << c.content_type << '"';
    }
}

}  // namespace
}  // namespace clip2md
