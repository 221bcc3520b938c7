// The YAML front matter that may start a saved article: what it was, where it came from, when.
#pragma once

#include <ctime>
#include <optional>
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

// What the front matter says. author and published are texts as the page gives them.
struct FrontMatterFields {
    std::string_view title;
    std::string_view source;
    std::time_t saved;
    std::optional<std::string> author;
    std::optional<std::string> published;
};

// text without the white space around it (ASCII, no-break and ideographic spaces).
std::string_view trimmed(std::string_view text);

// text on one line as a page shows it: runs of white space as one space, none around it (see
// trimmed()).
std::string single_line(std::string_view text);

// The first date ("2020-08-10"), with its time when one follows ("2020-08-10 10:12" or with
// seconds), in a text such as "于 2020-08-10 10:12:30 发布", as RFC 3339: "2020-08-10", or
// "2020-08-10T10:12:30+08:00", since the sites show their times in China's standard time.
// Nothing when the text holds no date.
std::optional<std::string> publication_time(std::string_view text);

// The lines "---", title (on one line, see single_line()), source, author and published (when the
// page gave them), saved (in local time) and "---", each ending in "\n".
std::string front_matter(const FrontMatterFields& fields);

}  // namespace clip2md
