// POSIX systems: streams are bytes already, and arguments and file names are taken as UTF-8.
#include "system_io.hpp"

namespace quorvel_cli {

void use_binary_stdio() {}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::FILE* open_for_reading(const std::string& utf8_name) {
    return std::fopen(utf8_name.c_str(), "rb");
}

}  // namespace quorvel_cli
