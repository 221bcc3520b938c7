/*
 * Checks how the config file is found, read and merged: config_location picks a path from a
 * convention and a variable lookup, parse_config turns text into options or a usage error, and
 * with_config combines those options with the command line's. The choice of the help language is
 * checked here too, through the same kind of lookup. Variables and the home folder are passed in
 * as arguments, so no test has to change the real environment. Tables of cases cover the parts
 * with many variants.
 */
#include "run/config_file.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clip2md {
namespace {

// An environment of just these variables.
VariableLookup environment(std::map<std::string, std::string> variables) {
    // The map is moved into the lambda, which therefore stays usable after this function returns.
    // A name that is not in the map gives nullopt, while one mapped to "" gives an empty string,
    // so the cases can tell an unset variable from an empty one.
    return
        [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            return found == variables.end() ? std::nullopt : std::optional(found->second);
        };
}

struct LocationCase {
    std::string_view name;
    ConfigConvention convention;
    std::map<std::string, std::string> variables;
    std::string file;  // empty where there is none
};

class ConfigLocations : public testing::TestWithParam<LocationCase> {};

TEST_P(ConfigLocations, FollowEachSystemsConvention) {
    const LocationCase& c = GetParam();
    const ConfigLocation location = config_location(c.convention, environment(c.variables));
    // Together the two checks require that just one of file and why_none is filled. "no home"
    // expects an empty file and so a reason, while "macOS" expects a path and no reason.
    EXPECT_EQ(location.file, c.file);
    // Where there is no file, --help says why.
    EXPECT_EQ(location.why_none.empty(), !c.file.empty()) << location.why_none;
}

// Some cases set a variable that must have no effect: XDG_CONFIG_HOME under macOS and HOME under
// Windows. The slash that ends "/x/conf/" must not be doubled in the result, and the Windows path
// is joined with backslashes whatever system runs the test.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLocations,
    testing::Values(
        LocationCase{"XDG_CONFIG_HOME wins",
                     ConfigConvention::xdg,
                     {{"XDG_CONFIG_HOME", "/x/conf/"}, {"HOME", "/home/u"}},
                     "/x/conf/clip2md/config"},
        LocationCase{"~/.config otherwise",
                     ConfigConvention::xdg,
                     {{"HOME", "/home/u"}},
                     "/home/u/.config/clip2md/config"},
        // A relative or empty XDG_CONFIG_HOME is ignored, as the convention says.
        LocationCase{"relative XDG_CONFIG_HOME",
                     ConfigConvention::xdg,
                     {{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/home/u"}},
                     "/home/u/.config/clip2md/config"},
        LocationCase{"no home", ConfigConvention::xdg, {{"XDG_CONFIG_HOME", ""}}, ""},
        LocationCase{"macOS",
                     ConfigConvention::macos,
                     {{"HOME", "/Users/u"}, {"XDG_CONFIG_HOME", "/x"}},
                     "/Users/u/Library/Application Support/clip2md/config"},
        LocationCase{"Windows",
                     ConfigConvention::windows,
                     {{"APPDATA", "C:\\Users\\用户\\AppData\\Roaming"}, {"HOME", "/home/u"}},
                     "C:\\Users\\用户\\AppData\\Roaming\\clip2md\\config"},
        LocationCase{"Windows without APPDATA", ConfigConvention::windows, {{"HOME", "/h"}}, ""}));

TEST(ConfigFile, SetsTheOptionsOfItsLines) {
    // The last argument is the home folder that replaces a tilde, so "~/笔记 与 文章" becomes
    // "/home/u/笔记 与 文章" and a lone "~" becomes "/home/u". Spaces inside a value stay, those around
    // a name or the "=" go, and the CR of a CR LF ending is not taken as part of "images".
    const ParsedCommandLine good =
        parse_config("# 默认选项\n\ngfm\n  images  \r\noutput-dir = ~/笔记 与 文章\ncookies=~\n",
                     "cfg", "/home/u");
    // Asserted, not just expected, so that a refused line is reported by its own message and not
    // by a string of failed option checks.
    ASSERT_EQ(good.usage_error.english, "");
    EXPECT_TRUE(good.options.gfm);
    EXPECT_TRUE(good.options.images);
    EXPECT_FALSE(good.options.front_matter);
    EXPECT_EQ(good.options.output_dir, "/home/u/笔记 与 文章");
    EXPECT_EQ(good.options.cookies, "/home/u");
}

// A tilde is expanded only at the start of the value, before a slash or alone, and only when the
// home folder is known. Otherwise the value is kept as written and is no error.
TEST(ConfigFile, KeepsATildeItCannotExpandOrThatNamesAnotherUser) {
    EXPECT_EQ(parse_config("output-dir = ~/notes", "cfg", std::nullopt).options.output_dir,
              "~/notes");
    EXPECT_EQ(parse_config("output-dir = ~bob/notes", "cfg", "/home/u").options.output_dir,
              "~bob/notes");
    EXPECT_EQ(parse_config("output-dir = a~/b", "cfg", "/home/u").options.output_dir, "a~/b");
}

struct BadLineCase {
    std::string_view content;
    // Holds the message from the line number on; the test puts the path in front, as it is the
    // same for all cases.
    std::string error;
    std::string chinese;  // the same error said in Chinese
};

class BadConfigLine : public testing::TestWithParam<BadLineCase> {};

TEST_P(BadConfigLine, IsAUsageErrorNamingTheFileAndLine) {
    const UsageError error =
        parse_config(GetParam().content, "/home/u/.config/clip2md/config", "/home/u").usage_error;
    // English puts a comma between path and line number and Chinese only a space, so each prefix
    // is spelled out.
    EXPECT_EQ(error.english, "config file /home/u/.config/clip2md/config, " + GetParam().error);
    EXPECT_EQ(error.chinese, "配置文件 /home/u/.config/clip2md/config " + GetParam().chinese);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadConfigLine,
    testing::Values(
        BadLineCase{"gfm\nbogus\n", "line 2: unknown option bogus", "第 2 行：未知选项 bogus"},
        // The names are those of the long options, without their dashes or short forms.
        BadLineCase{"--gfm", "line 1: unknown option --gfm", "第 1 行：未知选项 --gfm"},
        BadLineCase{"o = x", "line 1: unknown option o", "第 1 行：未知选项 o"},
        BadLineCase{"gfm = yes", "line 1: option gfm takes no value", "第 1 行：选项 gfm 不带值"},
        BadLineCase{"\n\noutput-dir", "line 3: option output-dir needs a value: output-dir = DIR",
                    "第 3 行：选项 output-dir 需要值：output-dir = DIR"},
        BadLineCase{"cookies =  ", "line 1: option cookies needs a value: cookies = FILE",
                    "第 1 行：选项 cookies 需要值：cookies = FILE"},
        // Nothing but saving articles can be set for every run.
        BadLineCase{"help", "line 1: option help cannot be set in the config file",
                    "第 1 行：选项 help 不能写在配置文件中"},
        BadLineCase{"version", "line 1: option version cannot be set in the config file",
                    "第 1 行：选项 version 不能写在配置文件中"},
        BadLineCase{"no-config", "line 1: option no-config cannot be set in the config file",
                    "第 1 行：选项 no-config 不能写在配置文件中"},
        BadLineCase{"stdout", "line 1: option stdout cannot be set in the config file",
                    "第 1 行：选项 stdout 不能写在配置文件中"},
        BadLineCase{"page = a.html", "line 1: option page cannot be set in the config file",
                    "第 1 行：选项 page 不能写在配置文件中"},
        // The first bad line is the one named.
        BadLineCase{"x\ny", "line 1: unknown option x", "第 1 行：未知选项 x"},
        // "#" starts a comment only at the start of a line: a value may hold it.
        BadLineCase{"gfm # the faithful mode", "line 1: unknown option gfm # the faithful mode",
                    "第 1 行：未知选项 gfm # the faithful mode"}));

TEST(ConfigFile, GivesWayToTheCommandLine) {
    Options command_line;
    command_line.output_dir = "here";
    command_line.no_open = true;
    command_line.addresses = {"a"};
    Options config;
    config.output_dir = "/home/u/notes";
    config.cookies = "/home/u/cookies.txt";
    config.gfm = true;
    // Both arguments are Options, so swapping them would still compile; the command line goes
    // first. output_dir is set on both sides and "here" wins, cookies and gfm come from the config
    // alone, no_open and addresses from the command line alone, and images is set by neither.
    const Options merged = with_config(command_line, config);
    EXPECT_EQ(merged.output_dir, "here");
    EXPECT_EQ(merged.cookies, "/home/u/cookies.txt");
    EXPECT_TRUE(merged.no_open);
    EXPECT_TRUE(merged.gfm);
    EXPECT_FALSE(merged.images);
    EXPECT_EQ(merged.addresses, std::vector<std::string>{"a"});
}

struct LanguageCase {
    std::map<std::string, std::string> variables;
    // The fallback, which decides only when no locale variable has a value that is not empty.
    bool system_says_chinese;
    Language expected;
};

class HelpLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(HelpLanguage, FollowsTheFirstLocaleVariableSetThenTheSystem) {
    EXPECT_EQ(user_language(environment(GetParam().variables), GetParam().system_says_chinese),
              GetParam().expected);
}

// The order is LC_ALL, LC_MESSAGES, LANG, and the first one with a value settles it. With LC_ALL=C
// and LC_MESSAGES=zh_CN the answer is English, because the search stops at C. LANG=en_US.UTF-8
// likewise beats a system that says Chinese. The zh locales here count as Chinese whatever their
// region, with or without a charset.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpLanguage,
    testing::Values(
        LanguageCase{{{"LANG", "zh_CN.UTF-8"}}, false, Language::chinese},
        LanguageCase{{{"LANG", "zh_TW.UTF-8"}}, false, Language::chinese},
        LanguageCase{{{"LANG", "en_US.UTF-8"}}, true, Language::english},
        LanguageCase{{{"LC_MESSAGES", "zh_CN"}, {"LANG", "en_US.UTF-8"}}, false, Language::chinese},
        LanguageCase{{{"LC_ALL", "C"}, {"LC_MESSAGES", "zh_CN"}}, false, Language::english},
        LanguageCase{{{"LC_ALL", "zh_SG.UTF-8"}, {"LANG", "C"}}, false, Language::chinese},
        // An empty variable is as good as none.
        LanguageCase{{{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, false, Language::chinese},
        LanguageCase{{}, false, Language::english}, LanguageCase{{}, true, Language::chinese}));

}  // namespace
}  // namespace clip2md
