#include "run/address.hpp"

#include <algorithm>

#include "quorvel/core/character_classes.hpp"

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

// Where the first scheme in text starts, or npos.
std::size_t first_scheme(std::string_view text) {
    return std::min(text.find("http://"), text.find("https://"));
}

struct AddressSpan {
    std::size_t begin;
    std::size_t end;
};

// Where the address around the marker at marker_pos starts and ends in text.
AddressSpan address_span(std::string_view text, std::size_t marker_pos, std::size_t marker_size) {
    const std::size_t marker_end = marker_pos + marker_size;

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
        while (begin < marker_pos && !character_classes::is_ascii_alphanumeric(text[begin])) {
            ++begin;
        }
    }
    return {begin, end};
}

}  // namespace

std::string extract_address(std::string_view text, std::string_view marker) {
    const std::size_t marker_pos = text.find(marker);
    if (marker_pos == std::string_view::npos) {
        return std::string(text);
    }
    const AddressSpan span = address_span(text, marker_pos, marker.size());
    return std::string(text.substr(span.begin, span.end - span.begin));
}

std::vector<std::string> extract_addresses(std::string_view text,
                                           std::span<const std::string_view> markers) {
    std::vector<std::string> addresses;
    // The text not yet taken: an address never reaches back into the one before it.
    std::string_view rest = text;
    for (;;) {
        std::size_t earliest = std::string_view::npos;
        std::size_t earliest_size = 0;
        for (const std::string_view marker : markers) {
            const std::size_t at = rest.find(marker);
            if (at < earliest) {
                earliest = at;
                earliest_size = marker.size();
            }
        }
        if (earliest == std::string_view::npos) {
            return addresses;
        }
        AddressSpan span = address_span(rest, earliest, earliest_size);
        // Addresses written one after another ("…/1,https://…/2") would run together: the next
        // scheme after the marker starts the next one.
        const std::size_t marker_end = earliest + earliest_size;
        const std::size_t next_scheme =
            first_scheme(rest.substr(marker_end, span.end - marker_end));
        if (next_scheme != std::string_view::npos) {
            span.end = marker_end + next_scheme;
            while (span.end > marker_end && is_trailing_punctuation(rest[span.end - 1])) {
                --span.end;
            }
        }
        addresses.emplace_back(rest.substr(span.begin, span.end - span.begin));
        rest.remove_prefix(span.end);
    }
}

std::optional<std::string> extract_web_address(std::string_view text) {
    constexpr std::string_view HTTP = "http://";
    constexpr std::string_view HTTPS = "https://";
    const std::size_t http = text.find(HTTP);
    const std::size_t https = text.find(HTTPS);
    const std::size_t scheme = std::min(http, https);
    if (scheme == std::string_view::npos) {
        return std::nullopt;
    }
    // Started at its scheme, the address has nothing before it to take in.
    return extract_address(text.substr(scheme), scheme == http ? HTTP : HTTPS);
}

}  // namespace clip2md
