/*
 * Turns what an image element says into an address that can be requested, and local paths into
 * references that can stand in a document. The two encoders differ in what they take: one gets an
 * address that may be encoded already, the other a raw path.
 */
#include "images/body_images.hpp"

#include <quorvel/image_addresses.hpp>

#include "quorvel/core/ascii_text.hpp"
#include "quorvel/core/percent_encoding.hpp"

namespace clip2md {

namespace {

using character_classes::is_ascii_digit;
using character_classes::is_ascii_letter;
using quorvel::core::append_percent_encoded;
using quorvel::core::is_http_address;

// Characters that a URL cannot hold as they are, beside controls, space and non-ASCII bytes.
bool must_encode_in_url(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7F ||
           std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos;
}

}  // namespace

// Chooses the source, resolves it, encodes it, and only then checks the scheme, since a relative
// source has none until page_url supplies it.
std::optional<std::string> image_request_address(std::span<const quorvel::HtmlAttribute> attributes,
                                                 std::string_view page_url,
                                                 const quorvel::gfm::PictureSources& pictures) {
    const std::string_view source = pictures.image(attributes);
    if (source.empty()) {
        return std::nullopt;
    }
    std::string address = fetchable_address(quorvel::gfm::resolve_url(page_url, source));
    if (!is_http_address(address)) {
        return std::nullopt;
    }
    return address;
}

std::string fetchable_address(std::string_view address) {
    // Without a "#" the whole address is kept. "/a b.png#x" becomes "/a%20b.png".
    address = address.substr(0, address.find('#'));
    std::string out;
    out.reserve(address.size());
    for (const char c : address) {
        if (must_encode_in_url(c)) {
            append_percent_encoded(out, c);
        } else {
            out += c;
        }
    }
    return out;
}

// Unlike fetchable_address(), this encodes "%" too: "50%.png" becomes "50%25.png". So path must
// not be encoded yet, or it would be encoded twice.
std::string relative_reference(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        if (is_ascii_letter(c) || is_ascii_digit(c) ||
            std::string_view("-._~/").find(c) != std::string_view::npos) {
            out += c;
        } else {
            append_percent_encoded(out, c);
        }
    }
    return out;
}

}  // namespace clip2md
