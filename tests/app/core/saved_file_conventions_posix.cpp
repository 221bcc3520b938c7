#include "saved_file_conventions.hpp"

namespace clip2md::expected {

const std::string_view LINE_END = "\n";
// Devices live under /dev, so such a title is an ordinary file name.
const std::string_view DEVICE_NAME_SUFFIX = ".md";

}  // namespace clip2md::expected
