// The YAML front matter that may start a saved article: what it was, where it came from, when.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace clip2md {

// text (UTF-8) as a YAML double-quoted scalar that reads back as exactly text: quotes and
// backslashes escaped, and every character that YAML would fold or refuse (line breaks, tabs,
// other control characters, U+0085, U+2028, U+2029, U+FEFF) written as an escape.
std::string yaml_quoted(std::string_view text);

// The moment that local (the local time) and utc (the same moment in UTC) name, in RFC 3339
// form with the local offset: "2026-12-16T19:35:07+08:00".
std::string rfc3339(const std::tm& local, const std::tm& utc);

// The lines "---", title, source, saved (when, in local time) and "---", each ending in "\n".
std::string front_matter(std::string_view title, std::string_view source, std::time_t when);

}  // namespace clip2md
