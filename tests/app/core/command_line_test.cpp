/*
 * Drives parse_command_line with whole argument lists and compares either the options it fills in
 * or the error it reports, then checks the texts built for the user. A parse counts as good when
 * the English text of its usage_error is empty. The help is searched against OPTION_ROWS, so a row
 * added there is checked without a new case here. The searches first put the white space of both
 * texts into one form, because the help wraps its lines.
 */
#include "run/command_line.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace clip2md {
namespace {

ParsedCommandLine parse(const std::vector<std::string>& arguments) {
    return parse_command_line(arguments);
}

// The cases fill these fields by position, and the three flags in the middle are all bool, so a
// swapped pair would still compile. The saved page and standard output have no field here and are
// tested on their own below.
struct GoodCase {
    std::vector<std::string> arguments;
    // Empty when no folder was given. An empty string is not the same thing: the parser refuses it
    // as a missing value.
    std::optional<std::string> output_dir;
    bool no_open;
    bool help;
    bool version;
    std::vector<std::string> addresses;
};

class GoodCommandLine : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, SetsTheOptionsAndKeepsTheAddressesInOrder) {
    const GoodCase& c = GetParam();
    const ParsedCommandLine parsed = parse(c.arguments);
    // Stops the case here on an error, so that options left from a failed parse are not compared.
    ASSERT_EQ(parsed.usage_error.english, "");
    EXPECT_EQ(parsed.options.output_dir, c.output_dir);
    EXPECT_EQ(parsed.options.no_open, c.no_open);
    EXPECT_EQ(parsed.options.help, c.help);
    EXPECT_EQ(parsed.options.version, c.version);
    EXPECT_EQ(parsed.options.addresses, c.addresses);
}

INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLine,
    testing::Values(GoodCase{{}, {}, false, false, false, {}},
                    GoodCase{{"a", "b c"}, {}, false, false, false, {"a", "b c"}},
                    // Every way of giving the folder; the last one given wins.
                    GoodCase{{"-o", "out"}, "out", false, false, false, {}},
                    GoodCase{{"-oout"}, "out", false, false, false, {}},
                    GoodCase{{"--output-dir", "文章"}, "文章", false, false, false, {}},
                    GoodCase{{"--output-dir=a=b"}, "a=b", false, false, false, {}},
                    GoodCase{{"-o", "x", "-o", "y"}, "y", false, false, false, {}},
                    // A value may look like an option.
                    GoodCase{{"-o", "--no-open"}, "--no-open", false, false, false, {}},
                    // Options stand anywhere among the addresses.
                    GoodCase{{"a", "--no-open", "b"}, {}, true, false, false, {"a", "b"}},
                    GoodCase{{"-h"}, {}, false, true, false, {}},
                    GoodCase{{"--help", "a"}, {}, false, true, false, {"a"}},
                    GoodCase{{"-V"}, {}, false, false, true, {}},
                    GoodCase{{"--version"}, {}, false, false, true, {}},
                    // "--" ends the options; a lone "-" is a text like any other.
                    GoodCase{{"--", "-o", "--help"}, {}, false, false, false, {"-o", "--help"}},
                    GoodCase{{"-", "--no-open"}, {}, true, false, false, {"-"}}));

// Both texts are compared whole. They carry neither the program's name nor the usage line, which
// usage_error_text adds.
struct BadCase {
    std::vector<std::string> arguments;
    std::string error;
    std::string chinese;  // the same error said in Chinese
};

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, NamesWhatIsWrongInEitherLanguage) {
    const UsageError error = parse(GetParam().arguments).usage_error;
    EXPECT_EQ(error.english, GetParam().error);
    EXPECT_EQ(error.chinese, GetParam().chinese);
}

// The message names the option as it was typed, without any "=value": -o and --output-dir differ
// only in that name, and --bogus=1 is reported as --bogus.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadCommandLine,
    testing::Values(
        BadCase{{"--bogus"}, "unknown option --bogus", "未知选项 --bogus"},
        BadCase{{"--bogus=1"}, "unknown option --bogus", "未知选项 --bogus"},
        BadCase{{"-x"}, "unknown option -x", "未知选项 -x"},
        // Long names are whole words: no abbreviations.
        BadCase{{"--output"}, "unknown option --output", "未知选项 --output"},
        BadCase{{"--NO-OPEN"}, "unknown option --NO-OPEN", "未知选项 --NO-OPEN"},
        // Flags are not bundled.
        BadCase{{"-hV"}, "option -h takes no value", "选项 -h 不带值"},
        BadCase{{"--no-open=yes"}, "option --no-open takes no value", "选项 --no-open 不带值"},
        BadCase{{"a", "-o"}, "option -o needs a value DIR", "选项 -o 需要值 DIR"},
        BadCase{{"--output-dir"},
                "option --output-dir needs a value DIR",
                "选项 --output-dir 需要值 DIR"},
        BadCase{{"--output-dir="},
                "option --output-dir needs a value DIR",
                "选项 --output-dir 需要值 DIR"},
        BadCase{{"-o", ""}, "option -o needs a value DIR", "选项 -o 需要值 DIR"},
        // The first error is the one named.
        BadCase{{"--x", "--y"}, "unknown option --x", "未知选项 --x"},
        // A saved page is one address's page; standard output takes no prompt
        // and no images folder.
        BadCase{{"--page", "p.html"},
                "option --page needs exactly one ADDRESS, the saved page's address",
                "选项 --page 需要恰好一个网址，即所保存网页的网址"},
        BadCase{{"--page=p.html", "a", "b"},
                "option --page needs exactly one ADDRESS, the saved page's address",
                "选项 --page 需要恰好一个网址，即所保存网页的网址"},
        BadCase{{"--stdout"}, "option --stdout needs an ADDRESS", "选项 --stdout 需要网址"},
        BadCase{{"--images", "a", "--stdout"},
                "option --stdout cannot be used with --images",
                "选项 --stdout 不能与 --images 同用"}));

// The word after --page is taken as its value, so "a" is the one address left, which meets the
// rule of exactly one.
TEST(CommandLine, TakesASavedPageAndStandardOutputForOneAddress) {
    const ParsedCommandLine parsed = parse({"--stdout", "--page", "保存的.html", "a"});
    ASSERT_EQ(parsed.usage_error.english, "");
    EXPECT_EQ(parsed.options.page, "保存的.html");
    EXPECT_TRUE(parsed.options.to_stdout);
    EXPECT_EQ(parsed.options.addresses, std::vector<std::string>{"a"});
}

// Without --help the first line would break two rules, --stdout without an address and --stdout
// with --images; without --version the second would lack the address for --page. The asking option
// counts whether it stands first or last.
TEST(CommandLine, AsksNothingOfOptionsThatGoTogetherWhenHelpOrTheVersionIsWanted) {
    EXPECT_EQ(parse({"--help", "--stdout", "--images"}).usage_error.english, "");
    EXPECT_EQ(parse({"--page", "p.html", "--version"}).usage_error.english, "");
}

// The text's words, each with one space before and after, whatever white space stood between.
std::string words_of(std::string_view text) {
    // The leading space also makes back() valid on the first pass, when nothing has been added
    // yet. "a\n   b" becomes " a b ".
    std::string words = " ";
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            if (words.back() != ' ')
                words += ' ';
        } else {
            words += c;
        }
    }
    if (words.back() != ' ')
        words += ' ';
    return words;
}

// How the help names the option: "-o, --output-dir DIR".
std::string names_of(const OptionRow& row) {
    std::string names = "--" + std::string(row.long_name);
    // A row without a short name holds '\0' there and is listed by its long name alone.
    if (row.short_name != '\0') {
        names = "-" + std::string(1, row.short_name) + ", " + names;
    }
    if (!row.value_name.empty()) {
        names += " " + std::string(row.value_name);
    }
    return names;
}

TEST(CommandLineHelp, ListsEveryOptionWithItsValueOnItsOwnLine) {
    const std::string help = help_text();
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix.
    EXPECT_EQ(help.rfind("Usage: clip2md [OPTIONS] [ADDRESS...]\n", 0), 0u);
    for (const OptionRow& row : OPTION_ROWS) {
        const std::string names = names_of(row);
        // The line feed and two spaces tie the names to the start of a line, and the space after
        // them keeps a name from matching the beginning of a longer one.
        EXPECT_NE(help.find("\n  " + names + " "), std::string::npos) << names;
        // The spaces at both ends of the row's words make the match begin and end on whole words,
        // while line breaks and indentation inside the help no longer matter.
        EXPECT_NE(words_of(help).find(words_of(row.help)), std::string::npos) << row.help;
    }
}

// The text without any white space, by which text wrapped between two ideographs is found.
std::string without_spaces(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // Going byte by byte is sound for UTF-8: the bytes of a multi-byte character are all 0x80
        // or above, so none equals a space or a line feed.
        if (c != ' ' && c != '\n') {
            kept += c;
        }
    }
    return kept;
}

TEST(CommandLineHelp, IsInChineseForAChineseUser) {
    const std::string help = help_text(Language::chinese);
    EXPECT_TRUE(help.starts_with("用法：clip2md [选项] [网址...]\n")) << help;
    EXPECT_NE(help.find("CSDN、bbsmax、博客园、知乎专栏、微信公众号"), std::string::npos);
    for (const OptionRow& row : OPTION_ROWS) {
        // Option and value names are the same in both languages; only the descriptions are
        // translated.
        EXPECT_NE(help.find("\n  " + names_of(row) + " "), std::string::npos) << row.long_name;
        // words_of would not do here, since a line break between two ideographs would leave a
        // space that the row's text lacks.
        EXPECT_NE(without_spaces(help).find(without_spaces(row.help_zh)), std::string::npos)
            << row.help_zh;
    }
}

TEST(CommandLineHelp, TellsWhereTheConfigFileIsOrWhyThereIsNone) {
    // The first field is the file's path, the second the reason when there is none.
    const ConfigLocation found{"/home/u/.config/clip2md/config", {}};
    EXPECT_NE(help_text(Language::english, found).find("\nConfig file: " + found.file + "\n"),
              std::string::npos);
    EXPECT_NE(help_text(Language::chinese, found).find("\n配置文件：" + found.file + "\n"),
              std::string::npos);
    EXPECT_NE(help_text(Language::english, {{}, "HOME is not set"})
                  .find("\nConfig file: none (HOME is not set)\n"),
              std::string::npos);
}

// The columns a terminal gives the line: two for an ideograph or full-width punctuation.
std::size_t columns_of(std::string_view line) {
    std::size_t columns = 0;
    for (const char c : line) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below as
        // ASCII without this cast.
        const auto byte = static_cast<unsigned char>(c);
        // A lead byte counts for its whole character and the continuation bytes, 0x80 to 0xBF,
        // count nothing: "-o 值" is six bytes but 3 + 2 = 5 columns.
        columns += byte < 0x80 ? 1 : byte >= 0xC0 ? 2 : 0;
    }
    return columns;
}

TEST(CommandLineHelp, FitsItsWidthWithContinuationsUnderTheHelpColumn) {
    for (const Language language : {Language::english, Language::chinese}) {
        // The line with this path is measured like the others, so a long path here could exceed
        // the limit by itself.
        const std::string help = help_text(language, {"/home/u/.config/clip2md/config", {}});
        std::size_t start = 0;
        bool in_options = false;
        while (start < help.size()) {
            // Counts on every line, the last one too, ending in a line feed. With npos, end + 1
            // would wrap to 0 and the loop would begin again.
            const std::size_t end = help.find('\n', start);
            const std::string line = help.substr(start, end - start);
            EXPECT_LE(columns_of(line), 92u) << line;
            // The options run from their heading to the blank line after them.
            if (line.empty()) {
                in_options = false;
            } else if (in_options && !line.starts_with("  -")) {
                // Lines that begin with "  -" open an option; the others continue its help and
                // must be indented by exactly 24 spaces. The prefix test comes first, so line[24]
                // is read only when the line has at least 24 characters.
                EXPECT_TRUE(line.starts_with(std::string(24, ' ')) && line[24] != ' ') << line;
            }
            // Set after the check above, so the heading itself is not taken for a continuation
            // line.
            in_options = in_options || line == "Options:" || line == "选项：";
            start = end + 1;
        }
    }
}

// The whole text is compared: the error after the program's name, the usage line, then the pointer
// to --help. The language defaults to English, and the Chinese text has its own full-width colon
// and quotation marks.
TEST(CommandLineHelp, UsageErrorNamesTheFaultAndPointsAtHelpInTheUsersLanguage) {
    const UsageError error{"unknown option --x", "未知选项 --x"};
    EXPECT_EQ(usage_error_text(error),
              "clip2md: unknown option --x\nUsage: clip2md [OPTIONS] [ADDRESS...]\n"
              "Try 'clip2md --help' for more information.\n");
    EXPECT_EQ(usage_error_text(error, Language::chinese),
              "clip2md：未知选项 --x\n用法：clip2md [选项] [网址...]\n"
              "运行“clip2md --help”查看更多信息。\n");
}

}  // namespace
}  // namespace clip2md
