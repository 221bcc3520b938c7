// Input that is not well-formed UTF-8 is refused with the offset of the first bad sequence;
// every well-formed sequence, up to four bytes, goes through.
#include <gtest/gtest.h>

#include <quorvel/quorvel.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// `offset` counts bytes, not characters, from the start of the document to the first byte of the
// bad sequence, even if the fault shows only further on. `name` becomes part of the test name, so
// it may hold only letters, digits and underscores.
struct MalformedCase {
    std::string_view name;
    std::string_view html;
    std::size_t offset;
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedInput : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedInput, ThrowsWithTheOffsetOfTheBadSequence) {
    // EXPECT_THROW would not give access to the offset, so the exception is caught by hand. One of
    // another type is not caught here and fails the test through GoogleTest.
    try {
        quorvel::convert(GetParam().html);
        ADD_FAILURE() << "no InvalidUtf8 thrown";
    } catch (const quorvel::InvalidUtf8& error) {
        EXPECT_EQ(error.offset(), GetParam().offset);
    }
}

// In "<p>ab\xc3" the lone lead byte follows five others, hence 5; in the last case "<p>" takes 3
// bytes and the two Chinese characters 3 each, hence 9. The highest overlong forms sit just below
// the limits: E0 9F BF would encode U+07FF, which fits in two bytes, and F0 8F BF BF would encode
// U+FFFF, which fits in three. F4 90 80 80 would be U+110000.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MalformedInput,
    testing::Values(MalformedCase{"TruncatedTwoByteAtEnd", "<p>ab\xc3", 5},
                    MalformedCase{"TruncatedThreeByteAtEnd", "a\xe2\x82", 1},
                    MalformedCase{"TruncatedThreeByteBeforeAscii",
                                  "a\xe2\x82"
                                  "z</p>",
                                  1},
                    MalformedCase{"TruncatedFourByteInParagraph", "<p>\xf0\x9f\x98</p>", 3},
                    MalformedCase{"LeadByteFollowedByLeadByte", "\xe4\xe4\xb8\xad", 0},
                    MalformedCase{"OverlongTwoByteC0", "x\xc0\xaf", 1},
                    MalformedCase{"OverlongTwoByteC1", "\xc1\xbf", 0},
                    MalformedCase{"OverlongThreeByte", "<h1>\xe0\x80\xaf</h1>", 4},
                    MalformedCase{"OverlongThreeByteHighest", "\xe0\x9f\xbf", 0},
                    MalformedCase{"OverlongFourByte", "\xf0\x80\x80\xaf", 0},
                    MalformedCase{"OverlongFourByteHighest", "ok\xf0\x8f\xbf\xbf", 2},
                    MalformedCase{"HighSurrogate", "ab\xed\xa0\x80", 2},
                    MalformedCase{"LowSurrogate", "\xed\xbf\xbf", 0},
                    MalformedCase{"BeyondLastCodePoint", "\xf4\x90\x80\x80", 0},
                    MalformedCase{"ByteF5", "<p>\xf5\x80\x80\x80</p>", 3},
                    MalformedCase{"ByteF8", "\xf8\x88\x80\x80\x80", 0},
                    MalformedCase{"ByteFE", "x\xfe", 1}, MalformedCase{"ByteFF", "\xff", 0},
                    MalformedCase{"LoneContinuationByte", "\x80", 0},
                    MalformedCase{"ContinuationBetweenAscii", "x\xbfy", 1},
                    MalformedCase{"ExtraContinuationAfterTwoByte", "\xc3\xa9\x80", 2},
                    MalformedCase{"BadByteAfterChinese", "<p>中文\xff</p>", 9}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST(MalformedInput, IsRefusedByEveryWayOfConverting) {
    // Constructing the converter is expected to succeed even with bad input; the error comes from
    // markdown().
    quorvel::Quorvel converter{"<p>\xff</p>"};
    EXPECT_THROW(converter.markdown(), quorvel::InvalidUtf8);
    EXPECT_THROW(converter.convert("\x80"), quorvel::InvalidUtf8);
    // EXPECT_THROW also accepts derived types, so this shows that a caller who catches
    // std::runtime_error gets the error too.
    EXPECT_THROW(quorvel::convert("\xc0\x80"), std::runtime_error);
}

struct WellFormedCase {
    std::string_view name;
    std::string_view character;
};

void PrintTo(const WellFormedCase& c, std::ostream* out) {
    *out << c.name;
}

class WellFormedInput : public testing::TestWithParam<WellFormedCase> {};

TEST_P(WellFormedInput, PassesThroughUnchanged) {
    const std::string character{GetParam().character};
    // The newlines around the character come from the paragraph; only what stands between them is
    // under test.
    EXPECT_EQ(quorvel::convert("<p>" + character + "</p>"), "\n" + character + "\n");
}

INSTANTIATE_TEST_SUITE_P(Sequences, WellFormedInput,
                         testing::Values(WellFormedCase{"FirstTwoByte", "\u0080"},
                                         WellFormedCase{"LastTwoByte", "\u07ff"},
                                         WellFormedCase{"FirstThreeByte", "\u0800"},
                                         WellFormedCase{"LastBeforeSurrogates", "\ud7ff"},
                                         WellFormedCase{"FirstAfterSurrogates", "\ue000"},
                                         WellFormedCase{"LastThreeByte", "\uffff"},
                                         WellFormedCase{"FirstFourByte", "\U00010000"},
                                         WellFormedCase{"Emoji", "\U0001f600"},
                                         WellFormedCase{"LastCodePoint", "\U0010ffff"}),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
