// The reference converter must be right on its own before it can judge the converter: it is held
// to the same hand-written conversions, and its matching layer to the matching rules.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "conversion_cases.hpp"
#include "oracle.hpp"
#include "oracle_regex.hpp"

namespace {

using quorvel_oracle::find_all;
using quorvel_oracle::MatchRules;
using quorvel_test::ConversionCase;

class OracleConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(OracleConversion, GivesTheExpectedMarkdown) {
    EXPECT_EQ(quorvel_oracle::convert(GetParam().html), GetParam().markdown);
}

// GoogleTest builds the test names from the case names, which must therefore be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OracleConversion,
                         testing::ValuesIn(quorvel_test::conversion_cases()),
                         [](const auto& info) { return std::string{info.param.name}; });

// Holds one character as UTF-8, which may be several bytes long.
struct WhiteSpaceCase {
    std::string_view character;
    bool is_white_space;
};

class OracleWhiteSpace : public testing::TestWithParam<WhiteSpaceCase> {};

TEST_P(OracleWhiteSpace, FollowsUnicodeWhiteSpaceInBothPasses) {
    const auto [character, is_white_space] = GetParam();
    // A character of several bytes must still count as one match, so the size is compared instead
    // of just testing for a match.
    const std::size_t expected = is_white_space ? 1 : 0;
    EXPECT_EQ(find_all("\\s", MatchRules::line_bound, character).size(), expected);
    EXPECT_EQ(find_all("\\s", MatchRules::block_pass, character).size(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, OracleWhiteSpace,
    testing::Values(WhiteSpaceCase{"\t", true}, WhiteSpaceCase{"\n", true},
                    WhiteSpaceCase{"\v", true}, WhiteSpaceCase{"\f", true},
                    WhiteSpaceCase{"\r", true}, WhiteSpaceCase{" ", true},
                    WhiteSpaceCase{"\u0085", true}, WhiteSpaceCase{"\u00a0", true},
                    WhiteSpaceCase{"\u1680", true}, WhiteSpaceCase{"\u2000", true},
                    WhiteSpaceCase{"\u2005", true}, WhiteSpaceCase{"\u200a", true},
                    WhiteSpaceCase{"\u2028", true}, WhiteSpaceCase{"\u2029", true},
                    WhiteSpaceCase{"\u202f", true}, WhiteSpaceCase{"\u205f", true},
                    WhiteSpaceCase{"\u3000", true}, WhiteSpaceCase{"\u180e", false},
                    WhiteSpaceCase{"\u200b", false}, WhiteSpaceCase{"\ufeff", false},
                    WhiteSpaceCase{"\x1c", false}, WhiteSpaceCase{"x", false}));

// U+212A folds to the letter k, so the block pass finds it with either case of the pattern, while
// line_bound compares characters exactly.
TEST(OracleMatching, KelvinSignFoldsToKOnlyInTheBlockPass) {
    EXPECT_EQ(find_all("k", MatchRules::block_pass, "\u212a").size(), 1U);
    EXPECT_EQ(find_all("K", MatchRules::block_pass, "\u212a").size(), 1U);
    EXPECT_TRUE(find_all("k", MatchRules::line_bound, "\u212a").empty());
}

// The carriage return matches because the patterns are compiled with line feed as the only
// newline.
TEST(OracleMatching, DotStopsOnlyAtLineFeedOutsideTheBlockPass) {
    EXPECT_EQ(find_all("a.b", MatchRules::line_bound, "a\rb").size(), 1U);
    EXPECT_TRUE(find_all("a.b", MatchRules::line_bound, "a\nb").empty());
    EXPECT_EQ(find_all("a.b", MatchRules::block_pass, "a\nb").size(), 1U);
}

// The lazy group stops at the first closing tag. The first match covers bytes 0 to 7, "x" is byte
// 8, and the second match starts at 9.
TEST(OracleMatching, FindsNonOverlappingMatchesWithGroups) {
    const auto matches = find_all("<b>(.*?)</b>", MatchRules::line_bound, "<b>1</b>x<b>2</b>");
    ASSERT_EQ(matches.size(), 2U);
    EXPECT_EQ(matches[0].start, 0U);
    EXPECT_EQ(matches[0].end, 8U);
    EXPECT_EQ(matches[0].groups.at(1), "1");
    EXPECT_EQ(matches[1].start, 9U);
    EXPECT_EQ(matches[1].groups.at(1), "2");
}

// At offset 0 of "abc" the pattern matches zero characters, which find_all must reject because its
// offset would not advance.
TEST(OracleMatching, RefusesAPatternThatMatchesTheEmptyText) {
    EXPECT_THROW(find_all("x*", MatchRules::line_bound, "abc"), std::runtime_error);
}

// "<p>" occurs before the bad byte, yet the call throws, because PCRE2 checks the subject's
// encoding before it matches. The second check shows the error passing through convert().
TEST(OracleMatching, ReportsInvalidUtf8InsteadOfMatchingNothing) {
    EXPECT_THROW(find_all("<p>", MatchRules::line_bound, "<p>\xff"), std::runtime_error);
    EXPECT_THROW(quorvel_oracle::convert("<p>x</p>\xc3"), std::runtime_error);
}

}  // namespace
