// Decoding page bytes to UTF-8.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace clip2md::platform {

class UnknownCharset : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Converts bytes in the named charset (an IANA name such as "gbk", "gb2312", "utf-8",
// "windows-1252", case-insensitive) to UTF-8. Each byte that starts no character defined in the
// charset becomes one U+FFFD, and decoding goes on at the next byte. Undefined are invalid
// sequences and, outside UTF-8 and GB18030, whatever would decode to a C1 control (U+0080 to
// U+009F) or a private-use character (U+E000 to U+F8FF): the empty slots of a charset, which some
// systems fill with those. Every system gives the same text for the same bytes. Throws
// UnknownCharset for a name this platform cannot convert from.
std::string decode_to_utf8(std::string_view bytes, std::string_view charset);

// The lower-case name of the charset that a label names, ignoring case and surrounding white
// space, as browsers read labels: "gbk" for "GB2312" or "cp936", "windows-1252" for "iso-8859-1"
// or "us-ascii", "utf-8" for "utf8". Empty for a label that decode_to_utf8 does not know.
std::string_view charset_name(std::string_view label);

namespace detail {

// What decode_to_utf8 gives, found the plain way: the whole text in one converter call, or, when
// it holds an undefined byte, one character at a time with a call for each. decode_to_utf8 must
// give exactly this, faster.
std::string decode_one_character_at_a_time(std::string_view bytes, std::string_view charset);

}  // namespace detail

}  // namespace clip2md::platform
