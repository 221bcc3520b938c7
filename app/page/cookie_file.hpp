// Checking a Netscape-format cookie file before any download sends its cookies.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace clip2md {

struct CookieFileCheck {
    std::size_t cookies = 0;  // lines that hold a cookie
    // Numbers (from 1) of the lines that are neither a cookie, a comment nor blank: libcurl
    // skips them without a word, so the user is told.
    std::vector<std::size_t> unreadable_lines;
};

// Reads content as libcurl reads a cookie file: a cookie is a line of 7 fields separated by tabs
// (domain, whether subdomains match, path, whether only secure connections get it, expiry time,
// name, value; 6 when the value is empty), "#HttpOnly_" may come before the domain, and any
// other line starting with "#" is a comment. Line ends may be CR LF.
CookieFileCheck check_cookie_file(std::string_view content);

}  // namespace clip2md
