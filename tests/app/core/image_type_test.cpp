// Which Content-Types are images, and the extension each saved image gets.
#include "images/image_type.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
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

struct SniffCase {
    std::string_view declared;
    std::string head;
    std::optional<std::string_view> saved_as;
};

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

TEST(ImageType, TheFirstBytesMustShowAnImage) {
    const std::string png = bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR");
    const SniffCase cases[] = {
        // Each format by its own first bytes.
        {"png", png, "png"},
        {"jpg", "\xFF\xD8\xFF\xDB", "jpg"},
        {"gif", "GIF87a\x01\0", "gif"},
        {"gif", "GIF89a", "gif"},
        {"webp", bytes("RIFF\x24\0\0\0WEBPVP8 "), "webp"},
        {"avif",
         bytes("\0\0\0\x1C"
               "ftypavif\0\0\0\0"),
         "avif"},
        {"avif",
         bytes("\0\0\0\x1C"
               "ftypmif1\0\0\0\0"),
         "avif"},
        {"heic",
         bytes("\0\0\0\x18"
               "ftypheic"),
         "heic"},
        {"bmp", "BM\x36\x10", "bmp"},
        {"ico", bytes("\0\0\1\0\1\0"), "ico"},
        {"tif", bytes("II*\0\x08\0"), "tif"},
        {"jxl", "\xFF\x0A\xFA", "jxl"},
        {"apng", png, "apng"},
        {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">", "svg"},
        {"svg",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n"
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\">\n<svg:svg>",
         "svg"},
        {"svg", "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg>", "svg"},
        // A server's wrong label gives way to what the bytes are.
        {"png", "\xFF\xD8\xFF\xE0", "jpg"},
        {"jpg", "<svg/>", "svg"},
        {"bin", png, "png"},
        {"webp",
         bytes("\0\0\0\x1C"
               "ftypavis"),
         "avif"},
        // An error page, or anything else, under a known type is no image.
        {"png", "<!DOCTYPE html><html>", std::nullopt},
        {"svg", "<html><body><svg></svg>", std::nullopt},
        {"svg", "<!-- never closed <svg>", std::nullopt},
        {"svg", "<svgx>", std::nullopt},
        {"webp", bytes("RIFF\x24\0\0\0WAVE"), std::nullopt},
        {"gif", "GIF", std::nullopt},
        {"jpg", "", std::nullopt},
        {"ico", "{\"error\": 403}", std::nullopt},
        // An unknown type is kept unless it is markup.
        {"bin", "#define x_width 1", "bin"},
        {"bin", " \r\n<html>", std::nullopt},
    };
    for (const SniffCase& c : cases) {
        EXPECT_EQ(saved_image_extension(c.declared, c.head), c.saved_as)
            << c.declared << ": " << testing::PrintToString(c.head);
    }
}

}  // namespace
}  // namespace clip2md
