#include "save/output_folder.hpp"

#include <system_error>

#include "save/article_file.hpp"

namespace clip2md {

OutputFolder::~OutputFolder() {
    // remove() takes only an empty folder; a folder someone put something into meanwhile stays,
    // and so do its parents.
    for (const std::filesystem::path& made : made_) {
        std::error_code error;
        if (!std::filesystem::remove(made, error)) {
            break;
        }
    }
}

void OutputFolder::create() {
    std::error_code error;
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path at = folder_;
         !at.empty() && !std::filesystem::exists(std::filesystem::symlink_status(at, error));
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    std::filesystem::create_directories(folder_, error);
    // Those made before a failure go too.
    for (const std::filesystem::path& folder : missing) {
        std::error_code ignored;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, ignored))) {
            made_.push_back(folder);
        }
    }
    if (error) {
        fail_to_write(folder_, error.message());
    }
}

}  // namespace clip2md
