#include "platform/file_manager.hpp"
#include "platform/posix/folder_opener.hpp"

namespace clip2md::platform {

// open shows a folder in the Finder.
std::optional<FolderOpenFailure> open_folder(const std::filesystem::path& dir) {
    return posix::open_folder_with("open", dir);
}

}  // namespace clip2md::platform
