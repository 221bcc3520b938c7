// Systems whose arguments are bytes, taken to be UTF-8 as the console is.
#include "platform/arguments.hpp"

namespace clip2md::platform {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace clip2md::platform
