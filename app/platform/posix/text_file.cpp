#include "platform/text_file.hpp"

namespace clip2md::platform {

std::string_view text_line_end() {
    return "\n";
}

// Every name is an ordinary file name here: devices live under /dev, not in every folder.
bool is_reserved_file_stem(std::string_view) {
    return false;
}

std::FILE* open_for_writing(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "wb");
}

}  // namespace clip2md::platform
