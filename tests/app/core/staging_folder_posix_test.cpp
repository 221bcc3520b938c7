// Staging folders left by saves that ended without cleaning up, told apart from those of saves
// still at work, with real processes: a child that makes a staging folder and is killed, or
// stays alive holding it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include "save/article_file.hpp"
#include "save/staging_folder.hpp"
#include "temp_folder.hpp"

namespace clip2md {
namespace {

namespace fs = std::filesystem;

std::string this_host() {
    std::array<char, 256> name{};
    gethostname(name.data(), name.size() - 1);
    return name.data();
}

class AbandonedStaging : public TempFolderTest {
  protected:
    // A child process that makes a staging folder holding a partial image, tells its path, and
    // then is killed (kill -9: nothing of it runs again) or waits until the pipe to it closes.
    struct Saver {
        pid_t pid = -1;
        int release = -1;  // closing it ends a child that waits
        fs::path staging;
    };

    Saver start_saver(bool killed) {
        int told[2];
        int waits[2];
        EXPECT_EQ(pipe(told), 0);
        EXPECT_EQ(pipe(waits), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(told[0]);
            close(waits[1]);
            StagingFolder staging(folder_);
            write_file(staging.path() / ".image-0.part", "half an image");
            const std::string path = staging.path().string();
            [[maybe_unused]] const ssize_t sent = write(told[1], path.data(), path.size());
            close(told[1]);
            if (killed) {
                raise(SIGKILL);
            }
            char ignored;
            [[maybe_unused]] const ssize_t end = read(waits[0], &ignored, 1);
            _exit(0);  // past the staging folder's clean-up, which the test makes for itself
        }
        close(told[1]);
        close(waits[0]);
        std::string path(4096, '\0');
        const ssize_t length = read(told[0], path.data(), path.size());
        close(told[0]);
        path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        Saver saver{pid, waits[1], path};
        if (killed) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            saver.pid = -1;
        }
        return saver;
    }

    void end_saver(Saver& saver) {
        if (saver.release >= 0) {
            close(saver.release);
        }
        if (saver.pid > 0) {
            waitpid(saver.pid, nullptr, 0);
        }
    }

    static fs::path lock_of(fs::path staging) { return staging.replace_extension(".lock"); }
};

TEST_F(AbandonedStaging, AKilledSavesFolderGoesAndALiveSavesStays) {
    Saver killed = start_saver(true);
    Saver alive = start_saver(false);
    ASSERT_TRUE(fs::exists(killed.staging / ".image-0.part"));
    ASSERT_TRUE(fs::exists(lock_of(killed.staging)));
    write_file(folder_ / "文章.md", "#an article\n");

    remove_abandoned_staging(folder_);

    EXPECT_FALSE(fs::exists(killed.staging));
    EXPECT_FALSE(fs::exists(lock_of(killed.staging)));
    EXPECT_TRUE(fs::exists(alive.staging / ".image-0.part"));
    EXPECT_TRUE(fs::exists(lock_of(alive.staging)));
    EXPECT_TRUE(fs::exists(folder_ / "文章.md"));
    end_saver(alive);
    end_saver(killed);
}

// Lock files that nobody holds, whose record says whether this machine may judge the owner.
TEST_F(AbandonedStaging, OnlyALockFileThatThisMachineMadeIsTakenOver) {
    struct RecordCase {
        std::string_view name;
        std::string record;
        bool removed;
    };
    const RecordCase cases[] = {
        {"made here", this_host() + "\n4242\n", true},
        // Over a file system mounted without locks, a live owner elsewhere looks gone.
        {"made on another machine", "another-" + this_host() + "\n4242\n", false},
        {"still being made", "", false},
        {"a host name cut short", this_host().substr(0, this_host().size() - 1), false},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path staging = temporary_path(folder_);
        fs::create_directory(staging);
        write_file(staging / "a.png", "image");
        write_file(lock_of(staging), c.record);

        remove_abandoned_staging(folder_);

        EXPECT_EQ(fs::exists(staging), !c.removed);
        EXPECT_EQ(fs::exists(lock_of(staging)), !c.removed);
        fs::remove_all(staging);
        fs::remove(lock_of(staging));
    }
}

// What has no lock file of this program's naming is no staging folder it may judge: an earlier
// version's, the folder a commit sets aside for a moment, the user's own files.
TEST_F(AbandonedStaging, WhatHasNoLockFileIsLeftAlone) {
    const fs::path unlocked = temporary_path(folder_);
    fs::create_directory(unlocked);
    const fs::path user_lock = folder_ / ".clip2md-mine.lock";
    write_file(user_lock, this_host() + "\n1\n");
    const fs::path user_folder = folder_ / ".clip2md-mine.tmp";
    fs::create_directory(user_folder);

    remove_abandoned_staging(folder_);

    EXPECT_TRUE(fs::exists(unlocked));
    EXPECT_TRUE(fs::exists(user_lock));
    EXPECT_TRUE(fs::exists(user_folder));
}

TEST_F(AbandonedStaging, AStagingFolderGoesWithItsLockWhenItsSaveEnds) {
    {
        StagingFolder staging(folder_);
        write_file(staging.path() / "a.png", "image");
        EXPECT_EQ(entries().size(), 2U);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace clip2md
