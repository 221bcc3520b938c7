// The build-time compiler of the tables, run at run time on patterns outside the shape the
// matcher supports: each is refused, as it would fail the build if a table held it, while the
// shapes at the edge of what is supported compile.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lazy_pattern.hpp"
#include "opening_filter.hpp"
#include "tables.hpp"

namespace {

using quorvel::PatternRow;
using quorvel::detail::compile_pattern;
using quorvel::detail::compile_row;

struct PatternCase {
    std::string_view pattern;
    bool accepted;
};

constexpr std::array<PatternCase, 20> PATTERNS{{
    {"", false},
    {"\\s<p", false},          // white space first
    {".*?<p>", false},         // a gap first
    {"<p\\s\\s.*?>", false},   // two white spaces
    {"<p+>(.*?)</p>", false},  // other syntax in the opening
    {"<p.*?a|b", false},       // other syntax in a literal
    {"<p.*?[a]", false},
    {"<p.*?a\nb", false},                   // a line feed in a literal
    {std::string_view("<p\0>", 4), false},  // a NUL byte
    {"<p.*?", false},                       // a gap at the end
    {"<p.*?(.*?)>", false},                 // two gaps in a row
    {"<ü.*?>", false},                      // non-ASCII before the white space
    {"<p\\sü.*?>", true},                   // non-ASCII after it
    {"<abcdefghijklmno.*?>", true},         // the longest opening
    {"<abcdefghijklmnop.*?>", false},
    {"<a.*?1.*?2.*?3.*?4.*?5.*?6.*?7.*?8", true},  // the most steps
    {"<a.*?1.*?2.*?3.*?4.*?5.*?6.*?7.*?8.*?9", false},
    {"<a(.*?)1(.*?)2", true},  // the most groups
    {"<a(.*?)1(.*?)2(.*?)3", false},
    {"<p\\s.*?>(.*?)</p>", true},
}};

TEST(TableCompiler, RefusesPatternsOutsideTheSupportedShape) {
    for (const PatternCase& c : PATTERNS) {
        SCOPED_TRACE(std::string(c.pattern));
        if (c.accepted) {
            EXPECT_NO_THROW(compile_pattern(c.pattern));
        } else {
            EXPECT_THROW(compile_pattern(c.pattern), std::logic_error);
        }
    }
}

struct RowCase {
    std::string_view label;
    PatternRow row;
};

// A row must also fit how its kind is written out.
TEST(TableCompiler, RefusesRowsThatTheirKindCannotWrite) {
    const std::array<RowCase, 4> rows{{
        {"a kind without Markdown affixes", {"blink", "<blink>(.*?)</blink>"}},
        {"a link with one group", {"a", "<a.*?href=\"(.*?)\">"}},
        {"an image without groups", {"img", "<img.*?>"}},
        {"an affixed kind with two groups", {"b", "<b(.*?)>(.*?)</b>"}},
    }};
    for (const RowCase& c : rows) {
        SCOPED_TRACE(c.label);
        EXPECT_THROW(compile_row(c.row), std::logic_error);
    }
    EXPECT_NO_THROW(compile_row({"a", "<a.*?href=\"(.*?)\".*?>(.*?)</a>"}));
}

TEST(TableCompiler, RefusesOpeningsThatAreNoTagOpening) {
    using quorvel::detail::make_opening_table;
    using quorvel::detail::Mode;
    for (const std::string_view pattern : {"p>(.*?)</p>", "<.*?>"}) {
        SCOPED_TRACE(std::string(pattern));
        const std::array rows{compile_pattern(pattern)};
        EXPECT_THROW(make_opening_table(rows, Mode::line), std::logic_error);
    }
}

}  // namespace
