#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clip2md {
namespace {

ParsedCommandLine parse(const std::vector<std::string>& arguments) {
    return parse_command_line(arguments);
}

struct GoodCase {
    std::vector<std::string> arguments;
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
    ASSERT_EQ(parsed.usage_error, "");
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

struct BadCase {
    std::vector<std::string> arguments;
    std::string error;
};

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, NamesWhatIsWrong) {
    EXPECT_EQ(parse(GetParam().arguments).usage_error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadCommandLine,
    testing::Values(BadCase{{"--bogus"}, "unknown option --bogus"},
                    BadCase{{"--bogus=1"}, "unknown option --bogus"},
                    BadCase{{"-x"}, "unknown option -x"},
                    // Long names are whole words: no abbreviations.
                    BadCase{{"--output"}, "unknown option --output"},
                    BadCase{{"--NO-OPEN"}, "unknown option --NO-OPEN"},
                    // Flags are not bundled.
                    BadCase{{"-hV"}, "option -h takes no value"},
                    BadCase{{"--no-open=yes"}, "option --no-open takes no value"},
                    BadCase{{"a", "-o"}, "option -o needs a value DIR"},
                    BadCase{{"--output-dir"}, "option --output-dir needs a value DIR"},
                    BadCase{{"--output-dir="}, "option --output-dir needs a value DIR"},
                    BadCase{{"-o", ""}, "option -o needs a value DIR"},
                    // The first error is the one named.
                    BadCase{{"--x", "--y"}, "unknown option --x"},
                    // A saved page is one address's page; standard output takes no prompt
                    // and no images folder.
                    BadCase{{"--page", "p.html"},
                            "option --page needs exactly one ADDRESS, the saved page's address"},
                    BadCase{{"--page=p.html", "a", "b"},
                            "option --page needs exactly one ADDRESS, the saved page's address"},
                    BadCase{{"--stdout"}, "option --stdout needs an ADDRESS"},
                    BadCase{{"--images", "a", "--stdout"},
                            "option --stdout cannot be used with --images"}));

TEST(CommandLine, TakesASavedPageAndStandardOutputForOneAddress) {
    const ParsedCommandLine parsed = parse({"--stdout", "--page", "保存的.html", "a"});
    ASSERT_EQ(parsed.usage_error, "");
    EXPECT_EQ(parsed.options.page, "保存的.html");
    EXPECT_TRUE(parsed.options.to_stdout);
    EXPECT_EQ(parsed.options.addresses, std::vector<std::string>{"a"});
}

TEST(CommandLine, AsksNothingOfOptionsThatGoTogetherWhenHelpOrTheVersionIsWanted) {
    EXPECT_EQ(parse({"--help", "--stdout", "--images"}).usage_error, "");
    EXPECT_EQ(parse({"--page", "p.html", "--version"}).usage_error, "");
}

// The text's words, each with one space before and after, whatever white space stood between.
std::string words_of(std::string_view text) {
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

TEST(CommandLineHelp, ListsEveryOptionWithItsValueOnItsOwnLine) {
    const std::string help = help_text();
    EXPECT_EQ(help.rfind("Usage: clip2md [OPTIONS] [ADDRESS...]\n", 0), 0u);
    for (const OptionRow& row : OPTION_ROWS) {
        std::string names = "--" + std::string(row.long_name);
        if (row.short_name != '\0') {
            names = "-" + std::string(1, row.short_name) + ", " + names;
        }
        if (!row.value_name.empty()) {
            names += " " + std::string(row.value_name);
        }
        EXPECT_NE(help.find("\n  " + names + " "), std::string::npos) << names;
        EXPECT_NE(words_of(help).find(words_of(row.help)), std::string::npos) << row.help;
    }
}

TEST(CommandLineHelp, FitsItsWidthWithContinuationsUnderTheHelpColumn) {
    const std::string help = help_text();
    std::size_t start = 0;
    bool in_options = false;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        EXPECT_LE(line.size(), 92u) << line;
        if (in_options && !line.starts_with("  -")) {
            EXPECT_TRUE(line.starts_with(std::string(24, ' ')) && line[24] != ' ') << line;
        }
        in_options = in_options || line == "Options:";
        start = end + 1;
    }
}

TEST(CommandLineHelp, UsageErrorNamesTheFaultAndPointsAtHelp) {
    EXPECT_EQ(usage_error_text("unknown option --x"),
              "clip2md: unknown option --x\nUsage: clip2md [OPTIONS] [ADDRESS...]\n"
              "Try 'clip2md --help' for more information.\n");
}

}  // namespace
}  // namespace clip2md
