/*
 * Supplies the Windows line ending, reserved-name check and file opening.
 */
#include "platform/text_file.hpp"

#include "platform/windows/device_names.hpp"

namespace clip2md::platform {

std::string_view text_line_end() {
    return "\r\n";
}

bool is_reserved_file_stem(std::string_view stem) {
    return windows::is_device_name(stem);
}

std::FILE* open_for_writing(const std::filesystem::path& path) {
    // Binary mode, or the runtime would write "\r\n" as "\r\r\n".
    return _wfopen(path.c_str(), L"wb");
}

}  // namespace clip2md::platform
