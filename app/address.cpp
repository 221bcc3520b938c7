#include "address.hpp"

#include <algorithm>

namespace clip2md {

namespace {

// Printable ASCII except what RFC 3986 never allows in a URL.
bool may_stand_in_url(char c) {
    constexpr std::string_view EXCLUDED = "<>\"{}|\\^`";
    return c > ' ' && c < 0x7F && EXCLUDED.find(c) == std::string_view::npos;
}

// Punctuation that ends a sentence or closes a bracket after an address rather than belonging to
// it.
bool is_trailing_punctuation(char c) {
    constexpr std::string_view TRAILING = ".,;:!?')]";
    return TRAILING.find(c) != std::string_view::npos;
}

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the last scheme in text starts, or npos.
std::size_t last_scheme(std::string_view text) {
    const std::size_t http = text.rfind("http://");
    const std::size_t https = text.rfind("https://");
    if (http == std::string_view::npos) {
        return https;
    }
    if (https == std::string_view::npos) {
        return http;
    }
    return std::max(http, https);
}

}  // namespace

std::string extract_address(std::string_view text, std::string_view marker) {
    const std::size_t marker_pos = text.find(marker);
    if (marker_pos == std::string_view::npos) {
        return std::string(text);
    }
    const std::size_t marker_end = marker_pos + marker.size();

    std::size_t begin = marker_pos;
    while (begin > 0 && may_stand_in_url(text[begin - 1])) {
        --begin;
    }
    std::size_t end = marker_end;
    while (end < text.size() && may_stand_in_url(text[end])) {
        ++end;
    }
    while (end > marker_end && is_trailing_punctuation(text[end - 1])) {
        --end;
    }

    const std::size_t scheme = last_scheme(text.substr(begin, marker_pos - begin));
    if (scheme != std::string_view::npos) {
        begin += scheme;
    } else {
        while (begin < marker_pos && !is_ascii_alnum(text[begin])) {
            ++begin;
        }
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace clip2md
