#include "save/article_file.hpp"

#include <gtest/gtest.h>

#include "article_error.hpp"
#include "saved_file_conventions.hpp"
#include "temp_folder.hpp"

namespace clip2md {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

using expected::DEVICE_NAME_SUFFIX;
using expected::in_saved_form;

struct NameCase {
    std::string title;
    std::string expected;
};

class ArticleFileName : public testing::TestWithParam<NameCase> {};

TEST_P(ArticleFileName, IsTheTitleWithMdCutToFit) {
    const std::string name = article_file_name(GetParam().title);
    EXPECT_EQ(name, GetParam().expected);
    EXPECT_LE(name.size(), MAX_FILE_NAME_BYTES);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArticleFileName,
    testing::Values(NameCase{"HelloWorld你好", "HelloWorld你好.md"}, NameCase{"", ".md"},
                    // A CJK title is cut at a character boundary: 84 ideographs fill 252 bytes
                    // exactly, and with one ASCII letter in front only 83 fit.
                    NameCase{repeat("汉", 100), repeat("汉", 84) + ".md"},
                    NameCase{"a" + repeat("汉", 100), "a" + repeat("汉", 83) + ".md"},
                    NameCase{"ab" + repeat("汉", 100), "ab" + repeat("汉", 83) + ".md"},
                    // The longest name that fits is not cut.
                    NameCase{repeat("x", 252), repeat("x", 252) + ".md"},
                    NameCase{repeat("x", 253), repeat("x", 252) + ".md"},
                    // Device names get "_" only where the platform reserves them.
                    NameCase{"CON", "CON" + std::string(DEVICE_NAME_SUFFIX)},
                    NameCase{"lpt1", "lpt1" + std::string(DEVICE_NAME_SUFFIX)},
                    NameCase{"CONSOLE", "CONSOLE.md"}));

TEST(ArticleFileContent, IsHashTitleAndMarkdownWithThePlatformsLineEnds) {
    // Only line feeds change: the carriage return before one stays.
    EXPECT_EQ(article_file_content("标题", "\n## 一\n\nx\r\n"),
              in_saved_form("#标题\n## 一\n\nx\r\n"));
    // Text that does not start with a line feed continues the title line.
    EXPECT_EQ(article_file_content("T", "- a"), "#T- a");
    EXPECT_EQ(article_file_content("", ""), "#");
    // A preamble goes first, its line feeds written the same way.
    EXPECT_EQ(article_file_content("T", "\nx", "---\na: 1\n---\n"),
              in_saved_form("---\na: 1\n---\n#T\nx"));
}

struct HeadingCase {
    std::string title;
    std::string line;
};

class HeadingTitleLine : public testing::TestWithParam<HeadingCase> {};

// CommonMark reads "#title" as a paragraph: the heading form has the space, and escapes what
// would end the heading early, close it, or become markup inside it.
TEST_P(HeadingTitleLine, IsAnAtxHeadingOfTheTitle) {
    EXPECT_EQ(article_file_content(GetParam().title, "\n\nx", {}, TitleLine::heading),
              in_saved_form(GetParam().line + "\n\nx"));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, HeadingTitleLine,
    testing::Values(HeadingCase{"标题", "# 标题"}, HeadingCase{"a^b2", "# a^b2"},
                    // Nothing left is an empty heading, not "# ".
                    HeadingCase{"", "#"}, HeadingCase{" \n ", "#"},
                    // A closing sequence would be dropped, an opening one would deepen the level.
                    HeadingCase{"C #", "# C \\#"}, HeadingCase{"## x", "# \\## x"},
                    HeadingCase{"*a* [b] <c> \\", "# \\*a\\* \\[b\\] \\<c> \\\\"},
                    // A line break would end the heading: white space collapses as in HTML.
                    HeadingCase{"a\n\tb", "# a b"},
                    // The page's title whole, escaped only where a reader would see markup.
                    HeadingCase{"\n  C++ 入门：Hello World! 你好（第1篇）\n ",
                                "# C++ 入门：Hello World! 你好（第1篇）"},
                    HeadingCase{"C# & snake_case $x$", "# C# & snake_case \\$x\\$"},
                    HeadingCase{"+++ ---", "# +++ ---"}));

TEST(ArticleFileContent, HeadingTitleLineFollowsThePreamble) {
    EXPECT_EQ(article_file_content("T", "\n\nx", "---\na: 1\n---\n", TitleLine::heading),
              in_saved_form("---\na: 1\n---\n# T\n\nx"));
}

class AtomicWrite : public TempFolderTest {};

TEST_F(AtomicWrite, CreatesTheFileAndLeavesNothingElse) {
    const auto target = folder_ / utf8_path("新文章.md");
    write_file_atomically(target, "#新文章\nbody");
    EXPECT_EQ(read_file(target), "#新文章\nbody");
    EXPECT_EQ(entries(), std::vector<std::string>{"新文章.md"});
}

TEST_F(AtomicWrite, ReplacesAnEarlierFile) {
    const auto target = folder_ / "a.md";
    write_file(target, "an older and longer version of the article");
    write_file_atomically(target, "new");
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.md"});
}

TEST_F(AtomicWrite, FailsWhenAFolderHasTheNameAndLeavesItAlone) {
    const auto target = folder_ / "a.md";
    std::filesystem::create_directory(target);
    write_file(target / "inside.txt", "keep");
    try {
        write_file_atomically(target, "new");
        ADD_FAILURE() << "wrote over a folder";
    } catch (const ArticleError& error) {
        EXPECT_EQ(error.failure(), ArticleFailure::write);
        EXPECT_NE(std::string_view(error.what()).find("a.md"), std::string_view::npos)
            << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(read_file(target / "inside.txt"), "keep");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.md"});
}

TEST_F(AtomicWrite, FailsInAMissingFolder) {
    EXPECT_THROW(write_file_atomically(folder_ / "missing" / "a.md", "new"), ArticleError);
    EXPECT_TRUE(entries().empty());
}

class SaveArticle : public TempFolderTest {};

TEST_F(SaveArticle, CutsTheFileNameButWritesTheWholeTitleLine) {
    const std::string title = repeat("长", 90);
    const auto path = save_article(folder_, title, title, "\ntext");
    EXPECT_EQ(path, folder_ / utf8_path(repeat("长", 84) + ".md"));
    EXPECT_EQ(read_file(path), in_saved_form("#" + title + "\ntext"));
}

TEST_F(SaveArticle, OverwritesTheSameArticle) {
    save_article(folder_, "T", "T", "\nfirst");
    const auto path = save_article(folder_, "T", "T", "\nsecond");
    EXPECT_EQ(read_file(path), in_saved_form("#T\nsecond"));
    EXPECT_EQ(entries(), std::vector<std::string>{"T.md"});
}

}  // namespace
}  // namespace clip2md
