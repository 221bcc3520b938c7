// Taking an article address out of the clipboard text around it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clip2md {

// The address in text that holds marker (a site's marker, see sites.hpp): the run of characters
// that may stand in a URL around the marker's first occurrence, starting at the last "http://" or
// "https://" before the marker when there is one. White space, any non-ASCII character (such as
// full-width punctuation) and the ASCII characters that a URL cannot hold end the run; so does
// closing punctuation at its end, and a run without a scheme starts at its first letter or digit.
// A text without the marker comes back whole.
std::string extract_address(std::string_view text, std::string_view marker);

// Every address in text, in order: each is taken out as extract_address() takes it, around the
// earliest occurrence of any of markers not inside an address already found.
std::vector<std::string> extract_addresses(std::string_view text,
                                           std::span<const std::string_view> markers);

// The first web address in text, for a site that has no marker: from the first "http://" or
// "https://" on, ended as extract_address() ends it; nothing when text holds neither.
std::optional<std::string> extract_web_address(std::string_view text);

}  // namespace clip2md
