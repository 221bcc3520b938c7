#include "quorvel/core/utf8.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <ios>
#include <string>
#include <string_view>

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

// The encoder at each boundary of sequence length, read back by the decoder; the compile-time
// form gives the same bytes as the appending one.
TEST(Utf8Encoding, EveryLengthReadsBackAsTheSameCodePoint) {
    struct Boundary {
        char32_t code_point;
        std::size_t length;
    };
    for (const Boundary b :
         {Boundary{0x00, 1}, Boundary{0x7F, 1}, Boundary{0x80, 2}, Boundary{0x7FF, 2},
          Boundary{0x800, 3}, Boundary{0xFFFF, 3}, Boundary{0x10000, 4}, Boundary{0x10FFFF, 4}}) {
        std::string appended;
        append_utf8(appended, b.code_point);
        const Utf8Bytes bytes(b.code_point);
        EXPECT_EQ(bytes.view(), appended);
        ASSERT_EQ(appended.size(), b.length)
            << std::hex << static_cast<unsigned long>(b.code_point);
        const Utf8Char read = next_utf8_char(appended, 0);
        EXPECT_TRUE(read.valid);
        EXPECT_EQ(read.code_point, b.code_point);
        EXPECT_EQ(read.length, b.length);
    }
    static_assert(Utf8Bytes(U'\u4E2D').view() == "\u4E2D");
}

}  // namespace
}  // namespace quorvel::core
