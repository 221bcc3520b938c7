#include "quorvel/core/html_escaping.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvel::core {
namespace {

struct EscapeCase {
    std::string_view text;
    bool in_attribute;
    std::string_view expected;
};

class HtmlEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscaping, WritesWhatAParserReadsBackAsTheSameText) {
    std::string out = "kept:";
    append_html_escaped(out, GetParam().text, GetParam().in_attribute);
    EXPECT_EQ(out, "kept:" + std::string(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlEscaping,
    testing::Values(EscapeCase{"", false, ""}, EscapeCase{"plain \u4E2D", false, "plain \u4E2D"},
                    // Markup and references in text, at either end and side by side.
                    EscapeCase{"<b>&amp;</b>", false, "&lt;b&gt;&amp;amp;&lt;/b&gt;"},
                    // A double quote ends only an attribute value; a single quote ends neither,
                    // since values are always written in double quotes.
                    EscapeCase{"say \"hi\" 'there'", false, "say \"hi\" 'there'"},
                    EscapeCase{"a=\"1\"&b='2'", true, "a=&quot;1&quot;&amp;b='2'"}));

}  // namespace
}  // namespace quorvel::core
