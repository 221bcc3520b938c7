// A page that the user saved from the browser, read in place of downloading it: the way past a
// verification or a login that the browser has already passed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/http.hpp"

namespace clip2md {

// The largest saved page that is read: the largest download.
inline constexpr std::uintmax_t SAVED_PAGE_LIMIT = std::uintmax_t{64} << 20;

// The page in file (a UTF-8 path) as the download of address would have given it: a success,
// answered by address itself, with no Content-Type, so that its charset is told by its
// byte-order mark, then by its own <meta>, then is UTF-8. Throws ArticleError
// (ArticleFailure::read_page) naming the file and why when it is no file, cannot be read or is
// larger than SAVED_PAGE_LIMIT.
platform::HttpResponse read_saved_page(const std::string& file, const std::string& address);

}  // namespace clip2md
