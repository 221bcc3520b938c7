#include "platform/posix/folder_opener.hpp"

#include "platform/console.hpp"
#include "platform/posix/child_process.hpp"

namespace clip2md::platform::posix {

bool open_folder_with(const std::string& program, const std::filesystem::path& dir) {
    // An absolute path can never be mistaken for an option of the program.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    switch (start_detached({program, (error ? dir : absolute).string()})) {
        case StartResult::started:
            return true;
        case StartResult::not_found:
            write_err("找不到文件管理器程序 " + program + "，无法打开文件夹 " + dir.string() +
                      "\n");
            return false;
        case StartResult::failed:
            break;
    }
    write_err("无法启动文件管理器程序 " + program + "，文件夹 " + dir.string() + " 未打开\n");
    return false;
}

}  // namespace clip2md::platform::posix
