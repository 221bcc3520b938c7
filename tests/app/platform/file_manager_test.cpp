// open_folder with a stand-in xdg-open that records how it was started.
#include <errno.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_manager.hpp"
#include "scoped_env.hpp"
#include "scratch_dir.hpp"

namespace clip2md::platform {
namespace {

using test_support::ScopedEnv;
using test_support::ScratchDir;

class OpenFolderTest : public ::testing::Test {
  protected:
    // Installs bin/xdg-open with the given content and makes it the only program on PATH,
    // beside the few system tools a shell script needs.
    void install_xdg_open(const std::string& script) {
        const auto program = scratch_.write("bin/xdg-open", script);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    // The stand-in writes its parent's process id, its argument count and its arguments, one
    // per line, and renames the record into place so that it is never seen half-written.
    std::string recording_script() const {
        const std::string record = record_path().string();
        return "#!/bin/sh\n"
               "{ echo \"$PPID\"; echo \"$#\"; printf '%s\\n' \"$@\"; } > '" +
               record +
               ".part'\n"
               "mv '" +
               record + ".part' '" + record + "'\n";
    }

    std::filesystem::path record_path() const { return scratch_.path() / "record"; }

    std::optional<std::vector<std::string>> wait_for_record() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(record_path())) {
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ifstream in(record_path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    ScratchDir scratch_;
    ScopedEnv path_{"PATH", (scratch_.path() / "bin").string() + ":/usr/bin:/bin"};
};

TEST_F(OpenFolderTest, StartsXdgOpenOnTheFolderWithoutWaitingOrZombies) {
    install_xdg_open(recording_script());
    // A shell would split this name or expand parts of it; the program must get it whole.
    const std::filesystem::path folder = scratch_.path() / "文章 $HOME `id` 'x\";*";
    std::filesystem::create_directory(folder);

    EXPECT_FALSE(open_folder(folder).has_value());

    const auto record = wait_for_record();
    ASSERT_TRUE(record) << "xdg-open was not started";
    EXPECT_THAT(*record, ::testing::ElementsAre(::testing::_, "1", folder.string()));
    EXPECT_NE(record->at(0), std::to_string(::getpid())) << "xdg-open is a child of ours";
    // Nothing of ours is left to reap: neither the helper that started it nor a zombie.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenFolderTest, GivesTheFolderAsAnAbsolutePath) {
    install_xdg_open(recording_script());
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
    // "-n" would read as an option if passed as it is.
    const std::optional<FolderOpenFailure> failure = open_folder("-n");
    std::filesystem::current_path(previous);

    EXPECT_FALSE(failure.has_value());
    const auto record = wait_for_record();
    ASSERT_TRUE(record) << "xdg-open was not started";
    EXPECT_THAT(*record,
                ::testing::ElementsAre(::testing::_, "1", (scratch_.path() / "-n").string()));
}

// A file manager that does not start is reported to the caller, which words the warning: the
// platform layer itself prints nothing.
TEST_F(OpenFolderTest, SaysWhyXdgOpenDidNotStartAndPrintsNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> script;  // none: no xdg-open, nor the system's, on PATH
        bool program_missing;
    };
    const Case cases[] = {
        {"missing", std::nullopt, true},
        {"not executable", "neither a script with an interpreter line nor a program\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(scratch_.path() / "bin");
        std::optional<ScopedEnv> bare_path;
        if (c.script) {
            install_xdg_open(*c.script);
        } else {
            bare_path.emplace("PATH", (scratch_.path() / "bin").string());
        }
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const std::optional<FolderOpenFailure> failure = open_folder(scratch_.path());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->program_missing, c.program_missing);
        EXPECT_EQ(failure->program, "xdg-open");
        EXPECT_EQ(failure->folder, scratch_.path().string());
        EXPECT_FALSE(failure->system_error.has_value());
    }
}

}  // namespace
}  // namespace clip2md::platform
