#include "save/front_matter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace clip2md {
namespace {

struct QuotingCase {
    std::string text;
    std::string quoted;
};

class YamlQuoting : public testing::TestWithParam<QuotingCase> {};

TEST_P(YamlQuoting, EscapesWhatYamlWouldFoldOrRefuse) {
    EXPECT_EQ(yaml_quoted(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, YamlQuoting,
    testing::Values(
        QuotingCase{"", R"("")"},
        // What ends or starts something in plain YAML is harmless inside double quotes.
        QuotingCase{"C++: a # b - [c] {d} 'e' & *f ! |g >h %i @j `k`",
                    R"("C++: a # b - [c] {d} 'e' & *f ! |g >h %i @j `k`")"},
        QuotingCase{R"(say "hi" \n)", R"("say \"hi\" \\n")"},
        QuotingCase{"one\ntwo\r\nthree\tfour", R"("one\ntwo\r\nthree\tfour")"},
        QuotingCase{std::string("a\0b\x1b\x7f", 5), R"("a\x00b\x1B\x7F")"},
        // Unicode line breaks and the byte-order mark; other characters stay as they are.
        QuotingCase{"a\u0085b\u2028c\u2029d\uFEFFe", R"("a\Nb\Lc\Pd\uFEFFe")"},
        QuotingCase{"中文标题 \u00e9\u2027\U0001F600", "\"中文标题 \u00e9\u2027\U0001F600\""},
        // A lead byte whose sequence is cut short is copied, not read past the end.
        QuotingCase{"x\xE2\x80", "\"x\xE2\x80\""}));

std::tm time_of(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // The day of the year, which the offset is computed from; a 30-day month will do here.
    tm.tm_yday = (month - 1) * 30 + day - 1;
    return tm;
}

struct MomentCase {
    std::tm local;
    std::tm utc;
    std::string text;
};

class Rfc3339 : public testing::TestWithParam<MomentCase> {};

TEST_P(Rfc3339, GivesTheLocalTimeAndItsOffset) {
    EXPECT_EQ(rfc3339(GetParam().local, GetParam().utc), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, Rfc3339,
    testing::Values(MomentCase{time_of(2026, 12, 16, 11, 35, 7), time_of(2026, 12, 16, 11, 35, 7),
                               "2026-12-16T11:35:07+00:00"},
                    MomentCase{time_of(2026, 12, 16, 19, 35, 7), time_of(2026, 12, 16, 11, 35, 7),
                               "2026-12-16T19:35:07+08:00"},
                    // The local day differs from the UTC day, both ways.
                    MomentCase{time_of(2026, 12, 17, 3, 0, 0), time_of(2026, 12, 16, 19, 0, 0),
                               "2026-12-17T03:00:00+08:00"},
                    MomentCase{time_of(2026, 3, 1, 20, 30, 0), time_of(2026, 3, 2, 1, 30, 0),
                               "2026-03-01T20:30:00-05:00"},
                    // Offsets in half and quarter hours.
                    MomentCase{time_of(2026, 6, 1, 17, 5, 0), time_of(2026, 6, 1, 11, 35, 0),
                               "2026-06-01T17:05:00+05:30"},
                    MomentCase{time_of(2026, 6, 1, 2, 20, 0), time_of(2026, 6, 1, 13, 35, 0),
                               "2026-06-01T02:20:00-11:15"},
                    // Across a year's end, where the day of the year wraps.
                    MomentCase{time_of(2027, 1, 1, 7, 0, 0), time_of(2026, 12, 31, 23, 0, 0),
                               "2027-01-01T07:00:00+08:00"},
                    MomentCase{time_of(2026, 12, 31, 14, 0, 0), time_of(2027, 1, 1, 0, 0, 0),
                               "2026-12-31T14:00:00-10:00"}));

struct TimeCase {
    std::string_view text;
    std::optional<std::string> time;
};

class PublicationTime : public testing::TestWithParam<TimeCase> {};

TEST_P(PublicationTime, TakesTheFirstDateAndItsTimeInChinaStandardTime) {
    EXPECT_EQ(publication_time(GetParam().text), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    SiteTexts, PublicationTime,
    testing::Values(TimeCase{"于\u00a02020-08-10 10:12:30\u00a0发布", "2020-08-10T10:12:30+08:00"},
                    TimeCase{"发布于 2020-07-08 09:30", "2020-07-08T09:30:00+08:00"},
                    TimeCase{"2020-08-12", "2020-08-12"},
                    // A time that does not follow the date by one space is not the date's.
                    TimeCase{"2020-08-12  10:00", "2020-08-12"},
                    TimeCase{"2020-08-12 10", "2020-08-12"},
                    TimeCase{"阅读 12345 次 2021-01-05 10:20 编辑", "2021-01-05T10:20:00+08:00"},
                    TimeCase{"", std::nullopt}, TimeCase{"昨天 10:20", std::nullopt},
                    TimeCase{"2020-8-12", std::nullopt}, TimeCase{"2020-08-1", std::nullopt}));

TEST(Trimmed, DropsAsciiNoBreakAndIdeographicSpacesAtBothEnds) {
    EXPECT_EQ(trimmed(" \t\u00a0\u3000张 三\n\u00a0"), "张 三");
    EXPECT_EQ(trimmed("\u00a0 \u3000"), "");
    EXPECT_EQ(trimmed("李四"), "李四");
}

TEST(SingleLine, CollapsesWhiteSpaceRunsAndTrimsTheEnds) {
    // WeChat's title element holds the title between line ends and indentation.
    EXPECT_EQ(single_line("\n      Hello World! 你好\n   "), "Hello World! 你好");
    EXPECT_EQ(single_line("\u3000a\t\r\n b\f\u00a0c\u00a0"), "a b \u00a0c");
    EXPECT_EQ(single_line(" \n "), "");
}

TEST(FrontMatterTitle, IsThePagesTitleOnOneLine) {
    const std::string lines = front_matter({"\n  C++ 入门：\n\tHello \"x\"\n ", "u", 0, {}, {}});
    EXPECT_TRUE(lines.starts_with("---\ntitle: \"C++ 入门： Hello \\\"x\\\"\"\nsource: ")) << lines;
}

struct FieldsCase {
    std::optional<std::string> author;
    std::optional<std::string> published;
    std::string lines;  // between the source line and the saved line
};

class FrontMatter : public testing::TestWithParam<FieldsCase> {};

TEST_P(FrontMatter, NamesAuthorAndPublicationOnlyWhereThePageGivesThem) {
    const FieldsCase& c = GetParam();
    const std::string lines =
        front_matter({"a: \"b\"", "https://x.org/p?q=1#f", 0, c.author, c.published});
    const std::string start =
        "---\ntitle: \"a: \\\"b\\\"\"\nsource: \"https://x.org/p?q=1#f\"\n" + c.lines + "saved: ";
    EXPECT_EQ(lines.substr(0, start.size()), start);
    EXPECT_EQ(lines.find('\n', start.size()), lines.size() - 5);
    EXPECT_EQ(lines.substr(lines.size() - 5), "\n---\n");
}

INSTANTIATE_TEST_SUITE_P(
    Details, FrontMatter,
    testing::Values(FieldsCase{std::nullopt, std::nullopt, ""},
                    FieldsCase{
                        "\n  张三 \"Z\"\u00a0", "于 2020-08-10 10:12:30 发布",
                        "author: \"张三 \\\"Z\\\"\"\npublished: 2020-08-10T10:12:30+08:00\n"},
                    // Blank or undated texts say nothing.
                    FieldsCase{" \u3000", "刚刚", ""},
                    FieldsCase{std::nullopt, "2020-08-12", "published: 2020-08-12\n"}));

}  // namespace
}  // namespace clip2md
