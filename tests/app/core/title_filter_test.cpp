#include "save/title_filter.hpp"

#include <gtest/gtest.h>

namespace clip2md {
namespace {

struct TitleCase {
    std::string_view title;
    std::string_view expected;
};

class TitleFilter : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleFilter, KeepsOnlyIdeographsAsciiLettersDigitsAndCarets) {
    EXPECT_EQ(filter_title(GetParam().title), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleFilter,
    testing::Values(
        TitleCase{"Hello World! 你好", "HelloWorld你好"}, TitleCase{"A+B 入门", "AB入门"},
        TitleCase{"a^b", "a^b"}, TitleCase{"a/b\\c:d.e", "abcde"},
        TitleCase{"  \n\t C++ 标题 \r\n", "C标题"}, TitleCase{"", ""},
        TitleCase{"中文abcXYZ0189", "中文abcXYZ0189"},
        // ASCII and full-width punctuation, including "-" and "]" from the pattern's syntax.
        TitleCase{"!\"#$%&'()*+,-./:;<=>?@[\\]_`{|}~", ""},
        TitleCase{"！？。，、：；（）【】《》“”", ""},
        // Kana, hangul and full-width letters and digits.
        TitleCase{"ひらがなカタカナ", ""}, TitleCase{"한국어 제목", ""},
        TitleCase{"ＡＢＣａｂｃ１２３", ""},
        // The ideograph range ends are kept; ideographs just outside it, in extension A and B
        // and among the compatibility ideographs are removed.
        TitleCase{"一龥", "一龥"}, TitleCase{"\u9FA6\u9FFF", ""}, TitleCase{"\u3400\u4DB5", ""},
        TitleCase{"\U00020000", ""}, TitleCase{"\uF900", ""},
        // Bytes that are not UTF-8 go too.
        TitleCase{"a\xFF\xC0 b", "ab"}));

}  // namespace
}  // namespace clip2md
