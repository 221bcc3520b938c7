// `quorvel --gfm` hands its command line and standard streams over to the faithful mode's own
// program, found beside the filter in the installed layout; copies of both programs laid out in
// a prefix of the test's own show that the filter looks there, and only there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"
#include "scratch_directory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvel_test::ProcessResult;

const fs::path FILTER{QUORVEL_FILTER_PATH};
const fs::path FAITHFUL_MODE_PROGRAM{QUORVEL_FAITHFUL_MODE_PATH};

constexpr std::string_view HTML = "<h2>标题</h2><p>见 <a href=\"../b\">b</a></p>";

class FaithfulModeHandOver : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = quorvel_test::make_scratch_directory("quorvel_hand_over_test.");
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ / "prefix/bin");
        fs::copy_file(FILTER, installed_filter());
        std::ofstream{dir_ / "page.html", std::ios::binary} << HTML;
    }

    void TearDown() override {
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    fs::path installed_filter() const { return dir_ / "prefix/bin/quorvel"; }

    // Where the filter expects the faithful mode's program: in the build tree, the same place
    // relative to the filter as in an installed prefix.
    fs::path installed_faithful_mode() const {
        return dir_ / "prefix/bin" / FAITHFUL_MODE_PROGRAM.lexically_relative(FILTER.parent_path());
    }

    void install_faithful_mode() const {
        fs::create_directories(installed_faithful_mode().parent_path());
        fs::copy_file(FAITHFUL_MODE_PROGRAM, installed_faithful_mode());
    }

    ProcessResult run(const fs::path& filter, const std::vector<std::string>& arguments) const {
        return quorvel_test::run_process(filter, arguments, dir_ / "page.html", dir_);
    }

    fs::path dir_;
};

// Every way of giving the input and the base address reaches the faithful mode unchanged,
// whether the filter is started by its own name or through a link to it from elsewhere.
TEST_F(FaithfulModeHandOver, PassesTheCommandLineAndStreamsThrough) {
    install_faithful_mode();
    fs::create_directory(dir_ / "elsewhere");
    fs::create_symlink(installed_filter(), dir_ / "elsewhere/quorvel");
    const std::string page = (dir_ / "page.html").string();
    struct Case {
        std::string_view label;
        std::vector<std::string> arguments;
        std::string_view markdown;
    };
    const std::vector<Case> cases{
        {"standard input", {"--gfm"}, "## 标题\n\n见 [b](../b)\n"},
        {"file before the option", {page, "--gfm"}, "## 标题\n\n见 [b](../b)\n"},
        {"base address",
         {"--gfm", "--base", "https://x.org/a/c", "-"},
         "## 标题\n\n见 [b](https://x.org/b)\n"},
    };
    for (const fs::path& filter : {installed_filter(), dir_ / "elsewhere/quorvel"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(filter.string() + ", " + std::string(c.label));
            const ProcessResult result = run(filter, c.arguments);
            EXPECT_EQ(result.exit_code, 0);
            EXPECT_EQ(result.standard_output, c.markdown);
            EXPECT_EQ(result.standard_error, "");
        }
    }
}

// Without its program the faithful mode fails with a message naming what is missing; the
// table-driven mode, which does not need it, still works.
TEST_F(FaithfulModeHandOver, MissingProgramIsNamedAndOnlyTheFaithfulModeFails) {
    const ProcessResult faithful = run(installed_filter(), {"--gfm"});
    EXPECT_EQ(faithful.exit_code, 1);
    EXPECT_EQ(faithful.standard_output, "");
    EXPECT_NE(faithful.standard_error.find(installed_faithful_mode().lexically_normal().string()),
              std::string::npos)
        << faithful.standard_error;
    EXPECT_NE(faithful.standard_error.find("No such file or directory"), std::string::npos)
        << faithful.standard_error;

    const ProcessResult table_driven = run(installed_filter(), {});
    EXPECT_EQ(table_driven.exit_code, 0);
    EXPECT_EQ(table_driven.standard_output, "\n## 标题\n\n见 [b](../b)\n");
}

}  // namespace
