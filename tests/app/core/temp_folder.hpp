// A fresh, empty folder for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace clip2md {

// Gives each test its own folder under the system's temporary directory, named after the suite and
// the test. SetUp empties and creates it, TearDown deletes it, and the helpers read, write and
// list files in between. The name is the same in every run, so leftovers of an interrupted run are
// cleared at the next start.
class TempFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("clip2md-core-") + test->test_suite_name() + "-" + test->name();
        // Parameterised tests have "/" in their names, which would otherwise make nested folders.
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        std::error_code ignored;
        // A test may have taken away the owner's rights to the folder, which would block its
        // removal. Errors go into ignored, so clean-up does not throw.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    static std::string read_file(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void write_file(const std::filesystem::path& path, std::string_view content) {
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the caller goes on.
        std::ofstream(path, std::ios::binary) << content;
    }

    // The names of everything in the folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        // directory_iterator promises no order, so sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
};

}  // namespace clip2md
