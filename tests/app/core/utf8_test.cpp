#include "quorvel/core/utf8.hpp"

#include <gtest/gtest.h>

namespace quorvel::core {
namespace {

struct Utf8Case {
    std::string_view bytes;
    std::string_view expected;
};

class ValidUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8, ReplacesEachIllFormedSequence) {
    EXPECT_EQ(to_valid_utf8(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUtf8,
    testing::Values(
        // Well-formed text of every length comes back unchanged.
        Utf8Case{"", ""}, Utf8Case{"a\u00E9\u4E2D\U0001F600", "a\u00E9\u4E2D\U0001F600"},
        Utf8Case{"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF",
                 "\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
        // A GBK byte pair read as UTF-8.
        Utf8Case{"\xC4\xE3", "\uFFFD\uFFFD"},
        // A stray continuation byte, and an invalid lead byte.
        Utf8Case{"a\x80z", "a\uFFFDz"}, Utf8Case{"\xFF", "\uFFFD"},
        // Overlong forms.
        Utf8Case{"\xC0\xAF", "\uFFFD\uFFFD"}, Utf8Case{"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
        // A surrogate, and a value past U+10FFFF.
        Utf8Case{"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        // A sequence cut short, at the end and before another character.
        Utf8Case{"\xE4\xB8", "\uFFFD"}, Utf8Case{"\xE4\xB8z\xF0\x9F\x98", "\uFFFDz\uFFFD"}));

}  // namespace
}  // namespace quorvel::core
