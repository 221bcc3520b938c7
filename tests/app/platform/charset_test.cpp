// decode_to_utf8 over the charsets that article pages declare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "platform/charset.hpp"
#include "platform/charset_table.hpp"

namespace clip2md::platform {
namespace {

struct Decoding {
    const char* charset;
    std::string bytes;
    std::string text;
};

void PrintTo(const Decoding& decoding, std::ostream* out) {
    *out << decoding.charset;
}

// Whether the system under test is known to lack the charset of this label: the labels in
// CLIP2MD_TEST_MISSING_CHARSETS, separated by commas. Wine, which runs the Windows build in CI,
// has no GB18030 (code page 54936), which Windows has.
bool known_missing(std::string_view label) {
    const char* list = std::getenv("CLIP2MD_TEST_MISSING_CHARSETS");
    std::string_view missing = list != nullptr ? list : "";
    while (!missing.empty()) {
        const std::size_t comma = missing.find(',');
        if (missing.substr(0, comma) == label) {
            return true;
        }
        missing.remove_prefix(comma == std::string_view::npos ? missing.size() : comma + 1);
    }
    return false;
}

class DecodeToUtf8 : public ::testing::TestWithParam<Decoding> {};

TEST_P(DecodeToUtf8, GivesTheText) {
    if (known_missing(GetParam().charset)) {
        EXPECT_THROW(decode_to_utf8(GetParam().bytes, GetParam().charset), UnknownCharset);
        GTEST_SKIP() << GetParam().charset << " is missing on this system";
    }
    EXPECT_EQ(decode_to_utf8(GetParam().bytes, GetParam().charset), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, DecodeToUtf8,
    ::testing::Values(Decoding{"gbk", "\xC4\xE3\xBA\xC3, GBK", "你好, GBK"},
                      // Pages that say gb2312 are written in its superset GBK, as browsers assume:
                      // 「镕」 is in GBK only.
                      Decoding{"gb2312", "\xC4\xE3\xBA\xC3\xE9\x46", "你好镕"},
                      Decoding{"GB2312", "\xD6\xD0\xCE\xC4", "中文"},
                      Decoding{" GBK\t", "\xD6\xD0", "中"},
                      Decoding{"gb18030", "\x81\x30\x81\x30\xD6\xD0", "\u0080中"},
                      Decoding{"utf-8", "你好 \xF0\x9F\x98\x80", "你好 \U0001F600"},
                      Decoding{"UTF8", "a\xC3\xA9", "aé"},
                      Decoding{"windows-1252", "\x80 caf\xE9 \x93q\x94", "€ café “q”"},
                      // Labelled Latin-1 or ASCII, pages are windows-1252 in practice.
                      Decoding{"iso-8859-1", "\x80\xE9", "€é"}, Decoding{"us-ascii", "\x92", "’"},
                      Decoding{"big5", "\xA4\xA4\xA4\xE5", "中文"},
                      Decoding{"shift_jis", "\x82\xA0\x88\x9F", "あ亜"},
                      Decoding{"euc-kr", "\xB0\xA1", "가"}, Decoding{"koi8-r", "\xE1\xC2", "Аб"},
                      Decoding{"utf-8", "", ""}));

INSTANTIATE_TEST_SUITE_P(InvalidBytes, DecodeToUtf8,
                         ::testing::Values(Decoding{"utf-8",
                                                    "a\xFF"
                                                    "b",
                                                    "a\uFFFDb"},
                                           Decoding{"utf-8", "a\xC3", "a\uFFFD"},
                                           Decoding{"utf-8",
                                                    "\xE4\xBD"
                                                    "a\xE4\xBD\xA0",
                                                    "\uFFFD\uFFFDa你"},
                                           Decoding{"utf-8", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                                           Decoding{"gbk", "\xC4\xE3\xFF\xBA\xC3", "你\uFFFD好"},
                                           Decoding{"gbk", "\xC4\x7F", "\uFFFD\x7F"},
                                           Decoding{"gbk", "ok\xC4", "ok\uFFFD"}));

// Where converters disagree, every system decodes alike: the empty slots of a charset (which
// iconv refuses but Windows fills with C1 controls or private-use characters) are undefined, and
// characters from different editions of a charset's table take the one browsers take.
INSTANTIATE_TEST_SUITE_P(
    SameOnEverySystem, DecodeToUtf8,
    ::testing::Values(Decoding{"windows-1252",
                               "a\x81\x8D\x8F\x90\x9D"
                               "b",
                               "a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb"},
                      Decoding{"windows-874", "\xDB", "\uFFFD"},
                      Decoding{"iso-8859-2", "\x85\xA1", "\uFFFD\u0104"},
                      // The user-defined areas of GBK and Shift_JIS.
                      Decoding{"gbk", "\xAA\xA1x", "\uFFFD\uFFFDx"},
                      Decoding{"shift_jis", "\xF0\x40", "\uFFFD@"}, Decoding{"gbk", "\x80", "€"},
                      Decoding{"iso-8859-7", "\xA1\xA2\xA4", "‘’€"},
                      Decoding{"iso-8859-8", "\xAF\xFD", "\u00AF\u200E"},
                      Decoding{"windows-1255", "\xCA", "\u05BA"},
                      Decoding{"koi8-u", "\xAE\xBE", "ўЎ"},
                      // EUC-JP's second bytes start at 0xA1, and JIS X 0212 follows 0x8F.
                      Decoding{"euc-jp", "\xB0\x40", "\uFFFD@"},
                      Decoding{"euc-jp", "\x8F\xA2\xC2\x8F\xA2\xB7", "¡～"}));

TEST(DecodeToUtf8Charsets, UnknownNamesAreRefused) {
    for (const char* name : {"", "x-no-such-charset", "utf-7", "gbk2312", "utf 8"}) {
        EXPECT_THROW(decode_to_utf8("abc", name), UnknownCharset) << '"' << name << '"';
    }
}

TEST(DecodeToUtf8Charsets, EveryKnownLabelDecodesOnThisSystem) {
    for (const std::string_view label : detail::charset_labels()) {
        if (known_missing(label)) {
            EXPECT_THROW(decode_to_utf8("Hello, 123", label), UnknownCharset) << label;
        } else {
            EXPECT_EQ(decode_to_utf8("Hello, 123", label), "Hello, 123") << label;
        }
    }
}

TEST(CharsetNames, EveryLabelNamesItsOwnCharsetByAKnownLabel) {
    for (const std::string_view label : detail::charset_labels()) {
        const std::string_view name = charset_name(label);
        EXPECT_EQ(detail::find_charset(name), detail::find_charset(label)) << label;
        EXPECT_EQ(charset_name(name), name) << label;
    }
}

TEST(CharsetNames, LabelsAreReadAsBrowsersReadThem) {
    const struct {
        std::string_view label;
        std::string_view name;
    } cases[] = {
        {"GB2312", "gbk"},
        {" cp936\t", "gbk"},
        {"utf8", "utf-8"},
        {"ISO-8859-1", "windows-1252"},
        {"us-ascii", "windows-1252"},
        {"latin5", "windows-1254"},
        {"SJIS", "shift_jis"},
        {"gb18030", "gb18030"},
        {"x-no-such", ""},
        {"utf 8", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(charset_name(c.label), c.name) << c.label;
    }
}

TEST(DecodeToUtf8Charsets, DecodesLongPagesWhole) {
    // Far more output than one conversion step holds, with invalid bytes spread through it.
    std::string bytes;
    std::string text;
    for (int i = 0; i < 50000; ++i) {
        bytes += "\xC4\xE3\xBA\xC3 ";
        text += "你好 ";
        if (i % 1000 == 999) {
            bytes += '\xFF';
            text += "\uFFFD";
        }
    }
    EXPECT_EQ(decode_to_utf8(bytes, "gbk"), text);
}

// Bytes that mix what trips a multi-byte decoder: ASCII, the bytes after which a character ends,
// two- three- and four-byte shapes of the table's charsets (GB18030's digits in second and fourth
// place, EUC-JP's 0x8F with the tilde the systems disagree on, UTF-8 sequences whole and cut),
// and any byte at all. noise is the share of pieces that are any byte, to make undefined bytes
// rare or common.
std::string mixed_bytes(std::mt19937& random, std::size_t pieces, double noise) {
    auto in = [&](int low, int high) {
        return static_cast<char>(std::uniform_int_distribution<int>(low, high)(random));
    };
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::string bytes;
    for (std::size_t i = 0; i < pieces; ++i) {
        if (share(random) < noise) {
            bytes += in(0x00, 0xFF);
            continue;
        }
        switch (std::uniform_int_distribution<int>(0, 7)(random)) {
            case 0:
                bytes += in(0x30, 0x7A);
                break;
            case 1:
                bytes += "<> \n\"/=!"[std::uniform_int_distribution<int>(0, 7)(random)];
                break;
            case 2:
            case 3:
                bytes += in(0x81, 0xFE);
                bytes += in(0x40, 0xFE);
                break;
            case 4:
                bytes += in(0xB0, 0xD6);
                bytes += in(0xA1, 0xFE);
                break;
            case 5:
                bytes += in(0x81, 0xFE);
                bytes += in(0x30, 0x39);
                bytes += in(0x81, 0xFE);
                bytes += in(0x30, 0x39);
                break;
            case 6:
                bytes += share(random) < 0.3 ? std::string("\x8F\xA2\xB7")
                                             : std::string{'\x8F', in(0xA1, 0xFE), in(0xA1, 0xFE)};
                break;
            default:
                bytes += in(0xC2, 0xF4);
                bytes += in(0x80, 0xBF);
                if (share(random) < 0.7) {
                    bytes += in(0x80, 0xBF);
                }
                break;
        }
    }
    return bytes;
}

// Decoding in runs must give, byte for byte, what decoding one character at a time gives: on
// many short inputs full of undefined bytes, and on long ones where they are rare, so that runs
// are cut many times over.
TEST(DecodeToUtf8Charsets, InRunsGivesWhatEachCharacterAtATimeGives) {
    struct Shape {
        int inputs;
        std::size_t pieces;
        double noise;
    };
    constexpr Shape shapes[] = {{400, 24, 0.2}, {20, 1500, 0.003}, {5, 3000, 0.0}};
    for (const char* charset :
         {"gbk", "gb18030", "big5", "shift_jis", "euc-jp", "euc-kr", "utf-8"}) {
        if (known_missing(charset)) {
            continue;
        }
        std::mt19937 random(20261216);
        for (const Shape& shape : shapes) {
            for (int i = 0; i < shape.inputs; ++i) {
                const std::string bytes = mixed_bytes(random, shape.pieces, shape.noise);
                const std::string expected = detail::decode_one_character_at_a_time(bytes, charset);
                const std::string decoded = decode_to_utf8(bytes, charset);
                ASSERT_TRUE(decoded == expected) << charset << ", input of " << bytes.size()
                                                 << " bytes, number " << i << " of its shape";
            }
        }
    }
}

}  // namespace
}  // namespace clip2md::platform
