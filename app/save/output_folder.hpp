// The folder articles are saved to, made only once something is to be saved in it.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace clip2md {

// One save's hold on the folder: the folders it makes are removed again, if nothing is in them,
// unless the save keeps them, so that an article that fails leaves no empty folder behind.
class OutputFolder {
  public:
    explicit OutputFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }

    // Makes the folder and its missing parents; nothing to do when it exists. Throws
    // ArticleError (ArticleFailure::write) when it cannot be made, or a file has its name.
    void create();

    // Something was saved: the folders made stay.
    void keep() { made_.clear(); }

  private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> made_;  // innermost first
};

}  // namespace clip2md
