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
// "windows-1252", case-insensitive) to UTF-8. Bytes that are invalid in that charset become
// U+FFFD. Throws UnknownCharset for a name this platform cannot convert from.
std::string decode_to_utf8(std::string_view bytes, std::string_view charset);

}  // namespace clip2md::platform
