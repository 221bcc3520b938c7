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

INSTANTIATE_TEST_SUITE_P(Cases, Conversion, testing::ValuesIn(quorvel_test::conversion_cases()),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
