#include "platform/file_manager.hpp"
#include "platform/posix/folder_opener.hpp"

namespace clip2md::platform {

// xdg-open hands the folder to whichever file manager the desktop has chosen.
std::optional<FolderOpenFailure> open_folder(const std::filesystem::path& dir) {
    return posix::open_folder_with("xdg-open", dir);
}

}  // namespace clip2md::platform
