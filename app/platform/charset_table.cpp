/*
 * Resolves a charset label from a page to the fixed description that the decoder works from. The
 * table of labels maps many spellings to a smaller set of constant descriptions, and both lookups
 * go through one search that trims and lower-cases the label first. One lookup hands out the
 * description, the other the name that all labels of the same charset share. Everything is
 * constant data built at compile time, so there is no set-up order, and the pointers and views
 * handed out stay valid for the whole run.
 */
#include "platform/charset_table.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "quorvel/core/character_classes.hpp"

namespace clip2md::platform::detail {
namespace {

using enum CharsetKind;

// Windows has the 1987 edition, without the quotation marks, euro and drachma signs of 2003.
constexpr auto ISO_8859_7_CHARACTERS = std::to_array<AgreedCharacter>({
    {"\xA1", U'\u2018'},
    {"\xA2", U'\u2019'},
    {"\xA4", U'\u20AC'},
    {"\xA5", U'\u20AF'},
    {"\xAA", U'\u037A'},
});
// Windows has an overline for the macron, and no direction marks.
constexpr auto ISO_8859_8_CHARACTERS = std::to_array<AgreedCharacter>({
    {"\xAF", U'\u00AF'},
    {"\xFD", U'\u200E'},
    {"\xFE", U'\u200F'},
});
// iconv lacks the point holam haser for vav that Windows added.
constexpr auto WINDOWS_1255_CHARACTERS = std::to_array<AgreedCharacter>({{"\xCA", U'\u05BA'}});
// iconv has the first edition, with box drawing where Belarusian short u now stands.
constexpr auto KOI8_U_CHARACTERS =
    std::to_array<AgreedCharacter>({{"\xAE", U'\u045E'}, {"\xBE", U'\u040E'}});

// Windows takes JIS X 0212's tilde for the ASCII one.
constexpr auto EUC_JP_CHARACTERS = std::to_array<AgreedCharacter>({{"\x8F\xA2\xB7", U'\uFF5E'}});

// EUC-JP characters are one ASCII byte, or a lead byte and one or two more bytes from 0xA1 up.
// Windows' code page 20932 also takes a second byte below 0xA1, which EUC-JP has none of.
bool euc_jp_well_formed(std::string_view bytes) {
    // For 8F A2 B7 the lead gives length 3, both later bytes pass and pos moves to 3, the end.
    // Empty input skips the loop and is well formed.
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        // The lead only decides the length here: a byte such as 0x80 or 0xA0 counts as the start
        // of a pair, and whether that pair means anything is left to the converter.
        const std::size_t length = lead < 0x80 ? 1 : lead == 0x8F ? 3 : 2;
        for (std::size_t next = pos + 1; next < pos + length; ++next) {
            // The size test has to come first, since a character cut off at the end would
            // otherwise be read past the view. Returning false for it also lets first_character go
            // on: A4 alone fails, then A4 A2 passes.
            if (next >= bytes.size() || static_cast<unsigned char>(bytes[next]) < 0xA1) {
                return false;
            }
        }
        pos += length;
    }
    return true;
}

// The number is the Windows code page. The kind steers decoding: all_of_unicode keeps private-use
// characters and C1 controls, which would count as undefined under the other kinds.
constexpr Charset UTF8{"UTF-8", 65001, all_of_unicode, {}, nullptr};
constexpr Charset GBK{"GBK", 936, multi_byte, {}, nullptr};
// GB18030 has multi-byte characters but is not marked multi_byte, since holds_undefined would then
// refuse its private-use characters. It still goes through decode_multi_byte, which takes every
// kind except single_byte.
constexpr Charset GB18030{"GB18030", 54936, all_of_unicode, {}, nullptr};
constexpr Charset BIG5{"BIG5", 950, multi_byte, {}, nullptr};
constexpr Charset SHIFT_JIS{"CP932", 932, multi_byte, {}, nullptr};
// The one charset with a check of its own: decode_defined runs it before the converter, so a pair
// such as A4 41 is refused whatever the converter would make of it.
constexpr Charset EUC_JP{"EUC-JP", 20932, multi_byte, EUC_JP_CHARACTERS, euc_jp_well_formed};
constexpr Charset EUC_KR{"CP949", 949, multi_byte, {}, nullptr};
// The single_byte charsets are decoded through a table filled one byte at a time, so an agreed
// character listed for one of them must be exactly one byte long to have any effect.
constexpr Charset WINDOWS_874{"CP874", 874, single_byte, {}, nullptr};
constexpr Charset WINDOWS_1250{"CP1250", 1250, single_byte, {}, nullptr};
constexpr Charset WINDOWS_1251{"CP1251", 1251, single_byte, {}, nullptr};
constexpr Charset WINDOWS_1252{"CP1252", 1252, single_byte, {}, nullptr};
constexpr Charset WINDOWS_1253{"CP1253", 1253, single_byte, {}, nullptr};
constexpr Charset WINDOWS_1254{"CP1254", 1254, single_byte, {}, nullptr};
constexpr Charset WINDOWS_1255{"CP1255", 1255, single_byte, WINDOWS_1255_CHARACTERS, nullptr};
constexpr Charset WINDOWS_1256{"CP1256", 1256, single_byte, {}, nullptr};
constexpr Charset WINDOWS_1257{"CP1257", 1257, single_byte, {}, nullptr};
constexpr Charset WINDOWS_1258{"CP1258", 1258, single_byte, {}, nullptr};
constexpr Charset ISO_8859_2{"ISO-8859-2", 28592, single_byte, {}, nullptr};
constexpr Charset ISO_8859_3{"ISO-8859-3", 28593, single_byte, {}, nullptr};
constexpr Charset ISO_8859_4{"ISO-8859-4", 28594, single_byte, {}, nullptr};
constexpr Charset ISO_8859_5{"ISO-8859-5", 28595, single_byte, {}, nullptr};
constexpr Charset ISO_8859_6{"ISO-8859-6", 28596, single_byte, {}, nullptr};
constexpr Charset ISO_8859_7{"ISO-8859-7", 28597, single_byte, ISO_8859_7_CHARACTERS, nullptr};
constexpr Charset ISO_8859_8{"ISO-8859-8", 28598, single_byte, ISO_8859_8_CHARACTERS, nullptr};
constexpr Charset ISO_8859_13{"ISO-8859-13", 28603, single_byte, {}, nullptr};
constexpr Charset ISO_8859_15{"ISO-8859-15", 28605, single_byte, {}, nullptr};
constexpr Charset KOI8_R{"KOI8-R", 20866, single_byte, {}, nullptr};
constexpr Charset KOI8_U{"KOI8-U", 21866, single_byte, KOI8_U_CHARACTERS, nullptr};

// Names must be stored in lower case, because find_label lowers only the label it is given. The
// pointer also serves as the charset's identity: charset_name compares addresses, so all labels of
// a charset must point to the same object.
struct Label {
    std::string_view name;  // lower case
    const Charset* charset;
};

// Each charset's first label is its name: the one that pages are said to be in, whichever of its
// labels they give.
constexpr auto LABELS = std::to_array<Label>({
    {"utf-8", &UTF8},
    {"utf8", &UTF8},
    {"unicode-1-1-utf-8", &UTF8},
    {"gbk", &GBK},
    {"gb2312", &GBK},
    {"gb_2312", &GBK},
    {"gb_2312-80", &GBK},
    {"x-gbk", &GBK},
    {"cp936", &GBK},
    {"ms936", &GBK},
    {"windows-936", &GBK},
    {"csgb2312", &GBK},
    {"chinese", &GBK},
    {"iso-ir-58", &GBK},
    {"euc-cn", &GBK},
    {"gb18030", &GB18030},
    {"big5", &BIG5},
    {"big5-hkscs", &BIG5},
    {"cn-big5", &BIG5},
    {"csbig5", &BIG5},
    {"x-x-big5", &BIG5},
    {"shift_jis", &SHIFT_JIS},
    {"shift-jis", &SHIFT_JIS},
    {"sjis", &SHIFT_JIS},
    {"x-sjis", &SHIFT_JIS},
    {"ms_kanji", &SHIFT_JIS},
    {"ms932", &SHIFT_JIS},
    {"windows-31j", &SHIFT_JIS},
    {"csshiftjis", &SHIFT_JIS},
    {"euc-jp", &EUC_JP},
    {"x-euc-jp", &EUC_JP},
    {"euc-kr", &EUC_KR},
    {"cp949", &EUC_KR},
    {"windows-949", &EUC_KR},
    {"ks_c_5601-1987", &EUC_KR},
    {"ks_c_5601-1989", &EUC_KR},
    {"ksc5601", &EUC_KR},
    {"ksc_5601", &EUC_KR},
    {"korean", &EUC_KR},
    {"cseuckr", &EUC_KR},
    {"windows-874", &WINDOWS_874},
    {"tis-620", &WINDOWS_874},
    {"windows-1250", &WINDOWS_1250},
    {"cp1250", &WINDOWS_1250},
    {"windows-1251", &WINDOWS_1251},
    {"cp1251", &WINDOWS_1251},
    {"windows-1252", &WINDOWS_1252},
    {"cp1252", &WINDOWS_1252},
    {"iso-8859-1", &WINDOWS_1252},
    {"iso8859-1", &WINDOWS_1252},
    {"iso_8859-1", &WINDOWS_1252},
    {"latin1", &WINDOWS_1252},
    {"l1", &WINDOWS_1252},
    {"cp819", &WINDOWS_1252},
    {"us-ascii", &WINDOWS_1252},
    {"ascii", &WINDOWS_1252},
    {"windows-1253", &WINDOWS_1253},
    {"cp1253", &WINDOWS_1253},
    {"windows-1254", &WINDOWS_1254},
    {"cp1254", &WINDOWS_1254},
    {"iso-8859-9", &WINDOWS_1254},
    {"latin5", &WINDOWS_1254},
    {"windows-1255", &WINDOWS_1255},
    {"cp1255", &WINDOWS_1255},
    {"windows-1256", &WINDOWS_1256},
    {"cp1256", &WINDOWS_1256},
    {"windows-1257", &WINDOWS_1257},
    {"cp1257", &WINDOWS_1257},
    {"windows-1258", &WINDOWS_1258},
    {"cp1258", &WINDOWS_1258},
    {"iso-8859-2", &ISO_8859_2},
    {"latin2", &ISO_8859_2},
    {"iso-8859-3", &ISO_8859_3},
    {"iso-8859-4", &ISO_8859_4},
    {"iso-8859-5", &ISO_8859_5},
    {"iso-8859-6", &ISO_8859_6},
    {"iso-8859-7", &ISO_8859_7},
    {"iso-8859-8", &ISO_8859_8},
    {"iso-8859-13", &ISO_8859_13},
    {"iso-8859-15", &ISO_8859_15},
    {"latin9", &ISO_8859_15},
    {"koi8-r", &KOI8_R},
    {"koi8", &KOI8_R},
    {"koi8-u", &KOI8_U},
});

// A separate array of the names, in the order of LABELS, because a span of string views cannot run
// over entries that also hold a pointer.
constexpr auto LABEL_NAMES = [] {
    std::array<std::string_view, LABELS.size()> names{};
    std::transform(LABELS.begin(), LABELS.end(), names.begin(),
                   [](const Label& label) { return label.name; });
    return names;
}();

// Returns the entry in LABELS, or null when none matches. " GB2312 " is trimmed, lowered to
// "gb2312" and leads to GBK; a label that is empty or all white space matches no entry. White
// space inside a label stays, so "shift jis" is not found.
const Label* find_label(std::string_view label) {
    // The emptiness test guards front and back, which are undefined on an empty view.
    while (!label.empty() && character_classes::is_html_space(label.front())) {
        label.remove_prefix(1);
    }
    while (!label.empty() && character_classes::is_html_space(label.back())) {
        label.remove_suffix(1);
    }
    // A copy, since the view's characters cannot be changed in place.
    std::string lower(label);
    std::transform(lower.begin(), lower.end(), lower.begin(), character_classes::to_ascii_lower);
    const auto found = std::find_if(LABELS.begin(), LABELS.end(),
                                    [&](const Label& entry) { return entry.name == lower; });
    // LABELS has static storage, so the pointer outlives the call.
    return found == LABELS.end() ? nullptr : &*found;
}

}  // namespace

// Null means an unknown label, which known_charset turns into UnknownCharset.
const Charset* find_charset(std::string_view label) {
    const Label* found = find_label(label);
    return found == nullptr ? nullptr : found->charset;
}

std::span<const std::string_view> charset_labels() {
    return LABEL_NAMES;
}

}  // namespace clip2md::platform::detail

namespace clip2md::platform {

// Takes two searches: "cp936" first finds its own entry, which points to GBK, then the first entry
// that points to GBK gives "gbk". Moving a charset's first label below another of its labels would
// therefore change the result.
std::string_view charset_name(std::string_view label) {
    const detail::Label* found = detail::find_label(label);
    if (found == nullptr) {
        return {};
    }
    // Needs no test for the end, as the entry already found matches itself at the latest. The view
    // returned refers to the table's literal and not to the caller's label.
    return std::find_if(detail::LABELS.begin(), detail::LABELS.end(),
                        [&](const detail::Label& entry) { return entry.charset == found->charset; })
        ->name;
}

}  // namespace clip2md::platform
