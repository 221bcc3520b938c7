#include "saved_file_conventions.hpp"

namespace clip2md::expected {

const std::string_view LINE_END = "\r\n";
// A file named CON.md would open the console: the name gets "_" before its extension.
const std::string_view DEVICE_NAME_SUFFIX = "_.md";

}  // namespace clip2md::expected
