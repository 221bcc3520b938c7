// The charsets that page decoding knows, shared by every platform so that each one accepts the
// same names and decodes a page the same way.
#pragma once

#include <span>
#include <string_view>

namespace clip2md::platform::detail {

enum class CharsetKind {
    single_byte,     // one byte, one character
    multi_byte,      // characters of one to four bytes, covering part of Unicode
    all_of_unicode,  // UTF-8 and GB18030, which define every code point
};

// A character that converters decode differently (their tables come from different editions of
// the charset); every system takes the one that browsers take.
struct AgreedCharacter {
    std::string_view bytes;  // the whole character; in a multi-byte charset its first byte is
                             // never a later byte of another character
    char32_t code_point;
};

struct Charset {
    const char* iconv_name;      // the name iconv_open knows it by
    unsigned windows_code_page;  // the code page MultiByteToWideChar knows it by
    CharsetKind kind;
    std::span<const AgreedCharacter> agreed;
    // The byte structure of the charset where some converter is looser; nullptr where all
    // converters enforce it. Takes whole characters.
    bool (*well_formed)(std::string_view bytes);
};

// The charset that a label from a Content-Type header or a meta tag names, ignoring case and
// surrounding white space; nullptr when the label is unknown. Labels follow what browsers do,
// so "gb2312" decodes as GBK and "iso-8859-1" or "us-ascii" as windows-1252.
const Charset* find_charset(std::string_view label);

// Every label find_charset knows, in lower case.
std::span<const std::string_view> charset_labels();

}  // namespace clip2md::platform::detail
