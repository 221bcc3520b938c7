/*
 * Hands the program's arguments to the core library's converter, returning its result unchanged.
 */
#include "platform/arguments.hpp"

#include "quorvel/core/windows_utf16.hpp"

namespace clip2md::platform {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return quorvel::core::windows::utf8_arguments(argc, argv);
}

}  // namespace clip2md::platform
