// The filter on a standard input that it shares with the process that started it, as in
// "{ read header; quorvel; } < page.html": it converts the input from where the parent left it,
// and leaves the shared position at the end, as reading to the end does.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path FILTER{QUORVEL_FILTER_PATH};

struct FilterRun {
    int status;
    std::string output;
    off_t position_after;
};

// Runs the filter with standard input on file, opened and moved to offset by this process, and
// standard output on a file.
FilterRun run_from(const fs::path& file, off_t offset, const fs::path& output) {
    const int in = open(file.c_str(), O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(in, 0);
    EXPECT_GE(out, 0);
    EXPECT_EQ(lseek(in, offset, SEEK_SET), offset);
    const pid_t child = fork();
    if (child == 0) {
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        execl(FILTER.c_str(), FILTER.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = -1;
    waitpid(child, &status, 0);
    FilterRun run{status, {}, lseek(in, 0, SEEK_CUR)};
    close(in);
    close(out);
    std::ifstream written(output, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(written), {});
    return run;
}

TEST(FilterSharedInput, ConvertsFromThePositionItIsGivenAndReadsToTheEnd) {
    const fs::path dir =
        fs::temp_directory_path() / ("quorvel_shared_input." + std::to_string(getpid()));
    fs::create_directories(dir);
    // Paragraphs enough to cross several pages of memory, each converted on its own.
    std::string html;
    std::vector<std::size_t> starts;
    std::vector<std::string> paragraphs;
    for (int i = 0; html.size() < 3 * 4096 + 100; ++i) {
        starts.push_back(html.size());
        html += "<p>段" + std::to_string(i) + "</p>\n";
        paragraphs.push_back("\n段" + std::to_string(i) + "\n");
    }
    const auto markdown_from = [&](std::size_t first) {
        std::string markdown;
        for (std::size_t i = first; i < paragraphs.size(); ++i) {
            markdown += paragraphs[i];
        }
        return markdown;
    };
    // The first paragraph that starts past the first page, which is not on a page boundary.
    const auto past_first_page = static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), std::size_t{4096}) - starts.begin());
    ASSERT_NE(starts[past_first_page] % 4096, 0U);
    const fs::path file = dir / "page.html";
    std::ofstream{file, std::ios::binary} << html;

    const struct {
        const char* label;
        std::size_t offset;
        std::string expected;
    } cases[] = {
        {"from the start", 0, markdown_from(0)},
        {"after the first paragraph", starts[1], markdown_from(1)},
        {"past the first page", starts[past_first_page], markdown_from(past_first_page)},
        {"at the end", html.size(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const FilterRun run = run_from(file, static_cast<off_t>(c.offset), dir / "out.md");
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
        EXPECT_EQ(run.output, c.expected);
        EXPECT_EQ(run.position_after, static_cast<off_t>(html.size()));
    }
    fs::remove_all(dir);
}

}  // namespace
