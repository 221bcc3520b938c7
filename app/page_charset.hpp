// Choosing a downloaded page's charset and decoding the page to UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace clip2md {

// How far into the page its own charset declaration is looked for.
inline constexpr std::size_t CHARSET_DECLARATION_WINDOW = 8 * 1024;

// The charset of a page, as a lower-case label: a UTF-8 byte-order mark means "utf-8"; else the
// charset parameter of the Content-Type header; else the first <meta charset=...> or
// <meta http-equiv="Content-Type" content="...; charset=..."> within the first
// CHARSET_DECLARATION_WINDOW bytes; else "utf-8". Labels that browsers read as a larger charset
// are widened the same way ("gb2312" to "gbk", "iso-8859-1" and "us-ascii" to "windows-1252").
std::string choose_charset(std::string_view bytes, std::string_view content_type);

// The page as well-formed UTF-8, decoded from the charset choose_charset() picks, without a
// byte-order mark. Invalid bytes become U+FFFD. A charset that this platform cannot decode is
// read as UTF-8: most such labels are misspellings, and an article with a few replaced
// characters is worth more to the user than none.
std::string decode_page(std::string_view bytes, std::string_view content_type);

}  // namespace clip2md
