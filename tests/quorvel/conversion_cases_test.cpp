// The converter on the hand-written conversions.
#include <gtest/gtest.h>

#include <quorvel/quorvel.hpp>

#include <string>

#include "conversion_cases.hpp"

namespace {

using quorvel_test::ConversionCase;

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesTheExpectedMarkdown) {
    EXPECT_EQ(quorvel::convert(GetParam().html), GetParam().markdown);
}

// The stateless calls give the same Markdown; appending leaves what the buffer held alone, even
// a tag that the clean-up of leftover tags would remove from a conversion of its own.
TEST_P(Conversion, StatelessCallsGiveTheSameMarkdown) {
    EXPECT_EQ(quorvel::to_markdown(GetParam().html), GetParam().markdown);
    const std::string held = "held <span>\n<div class=\"x\">";
    std::string out = held;
    quorvel::append_markdown(GetParam().html, out);
    EXPECT_EQ(out, held + std::string(GetParam().markdown));
}

INSTANTIATE_TEST_SUITE_P(Cases, Conversion, testing::ValuesIn(quorvel_test::conversion_cases()),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
