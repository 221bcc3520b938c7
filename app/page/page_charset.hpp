// Choosing a downloaded page's charset and decoding the page to UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace clip2md {

// How far into the page its own charset declaration is looked for.
inline constexpr std::size_t CHARSET_DECLARATION_WINDOW = 8 * 1024;

// The charsets to read a page in, best first, as lower-case labels: a byte-order mark means its
// charset alone ("utf-8", "utf-16be" or "utf-16le"); else the charset parameter of the Content-Type
// header, then the first <meta charset=...> or <meta http-equiv="Content-Type" content="...;
// charset=..."> within the first CHARSET_DECLARATION_WINDOW bytes, then "utf-8" (without
// duplicates). A label that the platform knows is given as its charset's name, as browsers read
// labels ("gb2312" and "cp936" as "gbk", "iso-8859-1" and "us-ascii" as "windows-1252"); others as
// given, in lower case.
std::vector<std::string> charset_candidates(std::string_view bytes, std::string_view content_type);

// Whether a Content-Type header value may announce a web page: any text type, XHTML, or no
// type at all. Images, PDF documents, archives and other binary answers may not.
bool may_be_html(std::string_view content_type);

// The page as well-formed UTF-8, without a byte-order mark, decoded by its byte-order mark when
// it has one, else from the first of its charset candidates that this platform knows: a misspelt
// label in the header gives way to the page's own declaration, and UTF-8 comes last. Invalid bytes
// become U+FFFD. The bytes are taken over, so that a page that is already well-formed UTF-8 is not
// copied.
std::string decode_page(std::string bytes, std::string_view content_type);

}  // namespace clip2md
