#include "page/page_charset.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clip2md {
namespace {

// "你好" in GBK.
constexpr std::string_view NI_HAO_GBK = "\xC4\xE3\xBA\xC3";

struct CharsetCase {
    std::string_view content_type;
    std::string page;
    std::vector<std::string> expected;
};

class CharsetChoice : public testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetChoice, PrefersTheHeaderThenThePagesDeclarationThenUtf8) {
    const CharsetCase& c = GetParam();
    EXPECT_EQ(charset_candidates(c.page, c.content_type), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharsetChoice,
    testing::Values(
        // The header wins over the page.
        CharsetCase{"text/html; charset=GBK", "<meta charset=\"utf-8\">", {"gbk", "utf-8"}},
        CharsetCase{"text/html;charset=\"UTF-8\"", "<meta charset=\"gbk\">", {"utf-8", "gbk"}},
        CharsetCase{"text/html; Charset = big5 ; q=1", "", {"big5", "utf-8"}},
        // Without a charset in the header, the page's own declaration.
        CharsetCase{"text/html", "<html><head><META Charset='GBK'></head>", {"gbk", "utf-8"}},
        CharsetCase{"",
                    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">",
                    {"gbk", "utf-8"}},
        CharsetCase{"",
                    "<meta content='text/html;charset=big5' HTTP-EQUIV=content-type />",
                    {"big5", "utf-8"}},
        CharsetCase{"",
                    "<meta name=viewport content=\"width=1\"><meta charset=shift_jis>",
                    {"shift_jis", "utf-8"}},
        // Only a Content-Type declaration counts, and only in a meta tag.
        CharsetCase{"", "<meta name=\"description\" content=\"charset=gbk\">", {"utf-8"}},
        CharsetCase{"", "<metadata charset=gbk><p charset=gbk>", {"utf-8"}},
        // Only near the start of the page.
        CharsetCase{
            "", std::string(CHARSET_DECLARATION_WINDOW, ' ') + "<meta charset=gbk>", {"utf-8"}},
        // Nothing declared at all.
        CharsetCase{"", "<p>你好</p>", {"utf-8"}},
        CharsetCase{"text/html; charset=", "", {"utf-8"}},
        // A byte-order mark overrides everything.
        CharsetCase{"text/html; charset=gbk", "\xEF\xBB\xBF<meta charset=gbk>", {"utf-8"}},
        CharsetCase{"text/html; charset=gbk", std::string("\xFE\xFF\0<", 4), {"utf-16be"}},
        CharsetCase{"text/html; charset=utf-8", std::string("\xFF\xFE<\0", 4), {"utf-16le"}},
        // Labels that browsers widen.
        CharsetCase{"text/html; charset=GB2312", "", {"gbk", "utf-8"}},
        CharsetCase{"", "<meta charset=\"iso-8859-1\">", {"windows-1252", "utf-8"}},
        CharsetCase{"text/html; charset=utf8", "", {"utf-8"}},
        // Two labels of one charset make one candidate.
        CharsetCase{"text/html; charset=cp936", "<meta charset=\"GB_2312-80\">", {"gbk", "utf-8"}},
        CharsetCase{"", "<meta charset=SJIS>", {"shift_jis", "utf-8"}},
        // A misspelt header label is kept as a candidate; decoding passes over it.
        CharsetCase{
            "text/html; charset=x-no-such", "<meta charset=gbk>", {"x-no-such", "gbk", "utf-8"}}));

struct DecodeCase {
    std::string_view content_type;
    std::string page;
    std::string_view expected;
};

class PageDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(PageDecoding, GivesWellFormedUtf8) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decode_page(c.page, c.content_type), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageDecoding,
    testing::Values(
        // A GBK page, declared in the page, in the header, or as GB2312.
        DecodeCase{"", "<meta charset=gbk><h1>" + std::string(NI_HAO_GBK) + "</h1>",
                   "<meta charset=gbk><h1>你好</h1>"},
        DecodeCase{"text/html; charset=gbk", std::string(NI_HAO_GBK), "你好"},
        DecodeCase{"text/html; charset=gb2312", std::string(NI_HAO_GBK), "你好"},
        // A UTF-8 page without any declaration, with and without a byte-order mark.
        DecodeCase{"text/html", "<h1>你好</h1>", "<h1>你好</h1>"},
        DecodeCase{"", "\xEF\xBB\xBF<h1>你好</h1>", "<h1>你好</h1>"},
        // Bytes that are not UTF-8 in a UTF-8 page are replaced: C4, then E3 BA, which starts a
        // three-byte sequence, then C3 cut short by the end.
        DecodeCase{"", "<h1>" + std::string(NI_HAO_GBK) + "</h1>", "<h1>\uFFFD\uFFFD\uFFFD</h1>"},
        // UTF-16 by its byte-order mark, whatever the header says: "<p>你😀" in each byte
        // order, then a surrogate without its pair and an odd byte at the end.
        DecodeCase{"text/html; charset=gbk",
                   std::string("\xFF\xFE<\0p\0>\0\x60\x4F\x3D\xD8\x00\xDE", 14), "<p>你😀"},
        DecodeCase{"", std::string("\xFE\xFF\0<\0p\0>\x4F\x60\xD8\x3D\xDE\x00", 14), "<p>你😀"},
        DecodeCase{"",
                   std::string("\xFF\xFE\x3D\xD8<\0\x00\xDE"
                               "a",
                               9),
                   "\uFFFD<\uFFFD\uFFFD"},
        // A single-byte charset.
        DecodeCase{"text/html; charset=ISO-8859-1", "caf\xE9 \x80", "caf\u00E9 \u20AC"},
        // A charset nobody knows: read as UTF-8.
        DecodeCase{"text/html; charset=x-no-such-charset", "你好\xFF", "你好\uFFFD"},
        // A charset nobody knows in the header gives way to the page's own declaration.
        DecodeCase{"text/html; charset=x-no-such-charset",
                   "<meta charset=gbk>" + std::string(NI_HAO_GBK), "<meta charset=gbk>你好"}));

}  // namespace
}  // namespace clip2md
