// The charsets that page decoding knows, shared by every platform so that each one accepts the
// same names and decodes a page the same way.
#pragma once

#include <span>
#include <string_view>

namespace clip2md::platform::detail {

struct Charset {
    const char* iconv_name;      // the name iconv_open knows it by
    unsigned windows_code_page;  // the code page MultiByteToWideChar knows it by
};

// The charset that a label from a Content-Type header or a meta tag names, ignoring case and
// surrounding white space; nullptr when the label is unknown. Labels follow what browsers do,
// so "gb2312" decodes as GBK and "iso-8859-1" or "us-ascii" as windows-1252.
const Charset* find_charset(std::string_view label);

// Every label find_charset knows, in lower case.
std::span<const std::string_view> charset_labels();

}  // namespace clip2md::platform::detail
