/*
 * Counts the cookie lines in a cookie file's text and notes the numbers of the lines that cannot
 * be read. check_cookie_file() cuts the text into lines in one pass and gives each to
 * is_cookie_line(), which judges it by its tab-separated fields alone.
 */
#include "page/cookie_file.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "quorvel/core/character_classes.hpp"

namespace clip2md {

namespace {

constexpr std::string_view HTTP_ONLY_PREFIX = "#HttpOnly_";

bool is_flag(std::string_view field) {
    return field == "TRUE" || field == "FALSE";
}

bool is_number(std::string_view field) {
    return !field.empty() &&
           std::all_of(field.begin(), field.end(), character_classes::is_ascii_digit);
}

bool is_cookie_line(std::string_view line) {
    if (line.starts_with(HTTP_ONLY_PREFIX)) {
        line.remove_prefix(HTTP_ONLY_PREFIX.size());
    }
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        // After the last tab, tab is npos and the length exceeds what is left, so substr() takes
        // the rest of the line.
        fields.push_back(line.substr(from, tab - from));
        if (tab == std::string_view::npos) {
            break;
        }
        from = tab + 1;
    }
    return (fields.size() == 6 || fields.size() == 7) && !fields[0].empty() && is_flag(fields[1]) &&
           !fields[2].empty() && is_flag(fields[3]) && is_number(fields[4]) && !fields[5].empty();
}

bool is_blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

CookieFileCheck check_cookie_file(std::string_view content) {
    CookieFileCheck check;
    std::size_t number = 0;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // A final line feed starts no further line: "a\n" counts as one.
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Tested before the comments, because a cookie line with the "#HttpOnly_" prefix starts
        // with "#" too.
        if (is_cookie_line(line)) {
            ++check.cookies;
        } else if (!is_blank(line) && !line.starts_with('#')) {
            check.unreadable_lines.push_back(number);
        }
    }
    return check;
}

}  // namespace clip2md
