#include "platform/charset_table.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "character_classes.hpp"

namespace clip2md::platform::detail {
namespace {

using enum CharsetKind;

// Windows has the 1987 edition, without the quotation marks, euro and drachma signs of 2003.
constexpr auto iso_8859_7_characters = std::to_array<AgreedCharacter>({
    {"\xA1", U'\u2018'},
    {"\xA2", U'\u2019'},
    {"\xA4", U'\u20AC'},
    {"\xA5", U'\u20AF'},
    {"\xAA", U'\u037A'},
});
// Windows has an overline for the macron, and no direction marks.
constexpr auto iso_8859_8_characters = std::to_array<AgreedCharacter>({
    {"\xAF", U'\u00AF'},
    {"\xFD", U'\u200E'},
    {"\xFE", U'\u200F'},
});
// iconv lacks the point holam haser for vav that Windows added.
constexpr auto windows_1255_characters = std::to_array<AgreedCharacter>({{"\xCA", U'\u05BA'}});
// iconv has the first edition, with box drawing where Belarusian short u now stands.
constexpr auto koi8_u_characters =
    std::to_array<AgreedCharacter>({{"\xAE", U'\u045E'}, {"\xBE", U'\u040E'}});

// Windows takes JIS X 0212's tilde for the ASCII one.
constexpr auto euc_jp_characters = std::to_array<AgreedCharacter>({{"\x8F\xA2\xB7", U'\uFF5E'}});

// EUC-JP characters are one ASCII byte, or a lead byte and one or two more bytes from 0xA1 up.
// Windows' code page 20932 also takes a second byte below 0xA1, which EUC-JP has none of.
bool euc_jp_well_formed(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        const std::size_t length = lead < 0x80 ? 1 : lead == 0x8F ? 3 : 2;
        for (std::size_t next = pos + 1; next < pos + length; ++next) {
            if (next >= bytes.size() || static_cast<unsigned char>(bytes[next]) < 0xA1) {
                return false;
            }
        }
        pos += length;
    }
    return true;
}

constexpr Charset utf8{"UTF-8", 65001, all_of_unicode, {}, nullptr};
constexpr Charset gbk{"GBK", 936, multi_byte, {}, nullptr};
constexpr Charset gb18030{"GB18030", 54936, all_of_unicode, {}, nullptr};
constexpr Charset big5{"BIG5", 950, multi_byte, {}, nullptr};
constexpr Charset shift_jis{"CP932", 932, multi_byte, {}, nullptr};
constexpr Charset euc_jp{"EUC-JP", 20932, multi_byte, euc_jp_characters, euc_jp_well_formed};
constexpr Charset euc_kr{"CP949", 949, multi_byte, {}, nullptr};
constexpr Charset windows_874{"CP874", 874, single_byte, {}, nullptr};
constexpr Charset windows_1250{"CP1250", 1250, single_byte, {}, nullptr};
constexpr Charset windows_1251{"CP1251", 1251, single_byte, {}, nullptr};
constexpr Charset windows_1252{"CP1252", 1252, single_byte, {}, nullptr};
constexpr Charset windows_1253{"CP1253", 1253, single_byte, {}, nullptr};
constexpr Charset windows_1254{"CP1254", 1254, single_byte, {}, nullptr};
constexpr Charset windows_1255{"CP1255", 1255, single_byte, windows_1255_characters, nullptr};
constexpr Charset windows_1256{"CP1256", 1256, single_byte, {}, nullptr};
constexpr Charset windows_1257{"CP1257", 1257, single_byte, {}, nullptr};
constexpr Charset windows_1258{"CP1258", 1258, single_byte, {}, nullptr};
constexpr Charset iso_8859_2{"ISO-8859-2", 28592, single_byte, {}, nullptr};
constexpr Charset iso_8859_3{"ISO-8859-3", 28593, single_byte, {}, nullptr};
constexpr Charset iso_8859_4{"ISO-8859-4", 28594, single_byte, {}, nullptr};
constexpr Charset iso_8859_5{"ISO-8859-5", 28595, single_byte, {}, nullptr};
constexpr Charset iso_8859_6{"ISO-8859-6", 28596, single_byte, {}, nullptr};
constexpr Charset iso_8859_7{"ISO-8859-7", 28597, single_byte, iso_8859_7_characters, nullptr};
constexpr Charset iso_8859_8{"ISO-8859-8", 28598, single_byte, iso_8859_8_characters, nullptr};
constexpr Charset iso_8859_13{"ISO-8859-13", 28603, single_byte, {}, nullptr};
constexpr Charset iso_8859_15{"ISO-8859-15", 28605, single_byte, {}, nullptr};
constexpr Charset koi8_r{"KOI8-R", 20866, single_byte, {}, nullptr};
constexpr Charset koi8_u{"KOI8-U", 21866, single_byte, koi8_u_characters, nullptr};

struct Label {
    std::string_view name;  // lower case
    const Charset* charset;
};

constexpr auto labels = std::to_array<Label>({
    {"utf-8", &utf8},
    {"utf8", &utf8},
    {"unicode-1-1-utf-8", &utf8},
    {"gbk", &gbk},
    {"gb2312", &gbk},
    {"gb_2312", &gbk},
    {"gb_2312-80", &gbk},
    {"x-gbk", &gbk},
    {"cp936", &gbk},
    {"ms936", &gbk},
    {"windows-936", &gbk},
    {"csgb2312", &gbk},
    {"chinese", &gbk},
    {"iso-ir-58", &gbk},
    {"euc-cn", &gbk},
    {"gb18030", &gb18030},
    {"big5", &big5},
    {"big5-hkscs", &big5},
    {"cn-big5", &big5},
    {"csbig5", &big5},
    {"x-x-big5", &big5},
    {"shift_jis", &shift_jis},
    {"shift-jis", &shift_jis},
    {"sjis", &shift_jis},
    {"x-sjis", &shift_jis},
    {"ms_kanji", &shift_jis},
    {"ms932", &shift_jis},
    {"windows-31j", &shift_jis},
    {"csshiftjis", &shift_jis},
    {"euc-jp", &euc_jp},
    {"x-euc-jp", &euc_jp},
    {"euc-kr", &euc_kr},
    {"cp949", &euc_kr},
    {"windows-949", &euc_kr},
    {"ks_c_5601-1987", &euc_kr},
    {"ks_c_5601-1989", &euc_kr},
    {"ksc5601", &euc_kr},
    {"ksc_5601", &euc_kr},
    {"korean", &euc_kr},
    {"cseuckr", &euc_kr},
    {"windows-874", &windows_874},
    {"tis-620", &windows_874},
    {"windows-1250", &windows_1250},
    {"cp1250", &windows_1250},
    {"windows-1251", &windows_1251},
    {"cp1251", &windows_1251},
    {"windows-1252", &windows_1252},
    {"cp1252", &windows_1252},
    {"iso-8859-1", &windows_1252},
    {"iso8859-1", &windows_1252},
    {"iso_8859-1", &windows_1252},
    {"latin1", &windows_1252},
    {"l1", &windows_1252},
    {"cp819", &windows_1252},
    {"us-ascii", &windows_1252},
    {"ascii", &windows_1252},
    {"windows-1253", &windows_1253},
    {"cp1253", &windows_1253},
    {"windows-1254", &windows_1254},
    {"cp1254", &windows_1254},
    {"iso-8859-9", &windows_1254},
    {"latin5", &windows_1254},
    {"windows-1255", &windows_1255},
    {"cp1255", &windows_1255},
    {"windows-1256", &windows_1256},
    {"cp1256", &windows_1256},
    {"windows-1257", &windows_1257},
    {"cp1257", &windows_1257},
    {"windows-1258", &windows_1258},
    {"cp1258", &windows_1258},
    {"iso-8859-2", &iso_8859_2},
    {"latin2", &iso_8859_2},
    {"iso-8859-3", &iso_8859_3},
    {"iso-8859-4", &iso_8859_4},
    {"iso-8859-5", &iso_8859_5},
    {"iso-8859-6", &iso_8859_6},
    {"iso-8859-7", &iso_8859_7},
    {"iso-8859-8", &iso_8859_8},
    {"iso-8859-13", &iso_8859_13},
    {"iso-8859-15", &iso_8859_15},
    {"latin9", &iso_8859_15},
    {"koi8-r", &koi8_r},
    {"koi8", &koi8_r},
    {"koi8-u", &koi8_u},
});

constexpr auto label_names = [] {
    std::array<std::string_view, labels.size()> names{};
    std::transform(labels.begin(), labels.end(), names.begin(),
                   [](const Label& label) { return label.name; });
    return names;
}();

}  // namespace

const Charset* find_charset(std::string_view label) {
    while (!label.empty() && character_classes::is_html_space(label.front())) {
        label.remove_prefix(1);
    }
    while (!label.empty() && character_classes::is_html_space(label.back())) {
        label.remove_suffix(1);
    }
    std::string lower(label);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    const auto found = std::find_if(labels.begin(), labels.end(),
                                    [&](const Label& entry) { return entry.name == lower; });
    return found == labels.end() ? nullptr : found->charset;
}

std::span<const std::string_view> charset_labels() {
    return label_names;
}

}  // namespace clip2md::platform::detail
