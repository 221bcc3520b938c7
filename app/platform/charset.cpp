// Page decoding on every system: the system's converter decodes, and this file decides what
// counts as undefined, how it is replaced and where the systems' tables disagree, so that a page
// gives the same text everywhere.
#include "platform/charset.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/charset_table.hpp"
#include "platform/strict_decoder.hpp"
#include "quorvel/core/utf8.hpp"

namespace clip2md::platform {
namespace {

using detail::Charset;
using detail::CharsetKind;
using quorvel::core::append_utf8;
using quorvel::core::is_well_formed_utf8;

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";
constexpr std::size_t LONGEST_CHARACTER = 4;  // bytes, in any of the table's charsets

// Where a charset leaves a byte or a pair undefined, converters disagree: iconv refuses it,
// Windows gives the C1 control of the same value (windows-1252's 0x81) or a private-use
// character (GBK's user-defined area). Both count as undefined here, except in the charsets
// that define every code point.
bool holds_undefined(const Charset& charset, std::string_view utf8) {
    if (charset.kind == CharsetKind::all_of_unicode) {
        return false;
    }
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        const auto next = pos + 1 < utf8.size() ? static_cast<unsigned char>(utf8[pos + 1]) : 0;
        // U+0080 to U+009F are C2 80 to C2 9F; U+E000 to U+F8FF are EE 80 80 to EF A3 BF.
        if ((lead == 0xC2 && next >= 0x80 && next <= 0x9F) || lead == 0xEE ||
            (lead == 0xEF && next >= 0x80 && next <= 0xA3)) {
            return true;
        }
    }
    return false;
}

// What the decoder gives for bytes, when all of it is defined in the charset and none of it is
// a character that the systems' tables disagree on; that one is only ever decoded alone.
std::optional<std::string> decode_defined(detail::StrictDecoder& decoder, const Charset& charset,
                                          std::string_view bytes) {
    for (const detail::AgreedCharacter& agreed : charset.agreed) {
        if (bytes == agreed.bytes) {
            std::string character;
            append_utf8(character, agreed.code_point);
            return character;
        }
        if (bytes.find(agreed.bytes) != std::string_view::npos) {
            return std::nullopt;
        }
    }
    if (charset.well_formed != nullptr && !charset.well_formed(bytes)) {
        return std::nullopt;
    }
    std::optional<std::string> text = decoder.decode(bytes);
    if (text && holds_undefined(charset, *text)) {
        return std::nullopt;
    }
    return text;
}

// A single-byte charset decodes through a table of its 256 bytes, made once for the page.
std::string decode_single_byte(detail::StrictDecoder& decoder, const Charset& charset,
                               std::string_view bytes) {
    std::array<std::string, 256> table;
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        const char one = static_cast<char>(byte);
        table[byte] = decode_defined(decoder, charset, {&one, 1})
                          .value_or(std::string(REPLACEMENT_CHARACTER));
    }
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        text += table[static_cast<unsigned char>(byte)];
    }
    return text;
}

// The defined character that the shortest run of bytes at the start of bytes makes, and the
// number of bytes it takes; nothing when none does.
std::optional<std::pair<std::string, std::size_t>> first_character(detail::StrictDecoder& decoder,
                                                                   const Charset& charset,
                                                                   std::string_view bytes) {
    for (std::size_t length = 1; length <= std::min(LONGEST_CHARACTER, bytes.size()); ++length) {
        if (std::optional<std::string> character =
                decode_defined(decoder, charset, bytes.substr(0, length))) {
            return std::pair(*std::move(character), length);
        }
    }
    return std::nullopt;
}

// One character at a time: each byte that starts no defined character becomes one U+FFFD, and
// decoding goes on at the next byte.
void decode_each_character(detail::StrictDecoder& decoder, const Charset& charset,
                           std::string_view bytes, std::string& text) {
    while (!bytes.empty()) {
        if (auto character = first_character(decoder, charset, bytes)) {
            text += character->first;
            bytes.remove_prefix(character->second);
        } else {
            text += REPLACEMENT_CHARACTER;
            bytes.remove_prefix(1);
        }
    }
}

// A byte below 0x40 other than a digit is one ASCII character in every multi-byte charset of the
// table, and never a later byte of a character (GB18030 takes digits as its second and fourth
// bytes): a character always ends right after it.
bool ends_a_character(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x40 && (value < '0' || value > '9');
}

// Where bytes may be cut in two so that both parts start and end on character boundaries: just
// after a byte that ends a character, as near the middle as there is one; 0 when there is none.
std::size_t cut_near_middle(std::string_view bytes) {
    const std::size_t middle = bytes.size() / 2;
    for (std::size_t at = middle; at > 0; --at) {
        if (ends_a_character(bytes[at - 1])) {
            return at;
        }
    }
    for (std::size_t at = middle + 1; at < bytes.size(); ++at) {
        if (ends_a_character(bytes[at - 1])) {
            return at;
        }
    }
    return 0;
}

// The same text as decode_each_character, with a converter call per run of defined characters
// rather than per character: a run that does not decode whole is cut in two at a character
// boundary and each half tried again, down to stretches without a boundary inside, which go one
// character at a time. A page with a few undefined bytes thus costs a few calls per bad byte.
std::string decode_multi_byte(detail::StrictDecoder& decoder, const Charset& charset,
                              std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    // The runs still to decode, the next one last.
    std::vector<std::string_view> pending{bytes};
    while (!pending.empty()) {
        const std::string_view run = pending.back();
        pending.pop_back();
        // The whole page is taken as the converter gives it; a part of it only when each of its
        // characters is one that decoding a character at a time could find, of at most
        // longest_character bytes. iconv's UTF-8 also takes the obsolete five- and six-byte
        // forms, which come out as no well-formed UTF-8.
        std::optional<std::string> decoded = decode_defined(decoder, charset, run);
        if (decoded && (run.size() == bytes.size() || is_well_formed_utf8(*decoded))) {
            text += *decoded;
            continue;
        }
        const std::size_t cut = cut_near_middle(run);
        if (cut == 0) {
            decode_each_character(decoder, charset, run, text);
            continue;
        }
        pending.push_back(run.substr(cut));
        pending.push_back(run.substr(0, cut));
    }
    return text;
}

const Charset& known_charset(std::string_view charset) {
    const Charset* known = detail::find_charset(charset);
    if (known == nullptr) {
        throw UnknownCharset("unknown charset: " + std::string(charset));
    }
    return *known;
}

}  // namespace

std::string decode_to_utf8(std::string_view bytes, std::string_view charset) {
    const Charset& known = known_charset(charset);
    detail::StrictDecoder decoder(known);
    if (known.kind == CharsetKind::single_byte) {
        return decode_single_byte(decoder, known, bytes);
    }
    return decode_multi_byte(decoder, known, bytes);
}

std::string detail::decode_one_character_at_a_time(std::string_view bytes,
                                                   std::string_view charset) {
    const Charset& known = known_charset(charset);
    detail::StrictDecoder decoder(known);
    if (known.kind == CharsetKind::single_byte) {
        return decode_single_byte(decoder, known, bytes);
    }
    if (std::optional<std::string> whole = decode_defined(decoder, known, bytes)) {
        return *std::move(whole);
    }
    std::string text;
    decode_each_character(decoder, known, bytes, text);
    return text;
}

}  // namespace clip2md::platform
