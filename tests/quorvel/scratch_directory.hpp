// A folder of a test's own under the system's temporary folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace quorvel_test {

// Creates an empty folder named prefix followed by a random number, one that did not exist
// before; an empty path when none could be made.
std::filesystem::path make_scratch_directory(std::string_view prefix);

}  // namespace quorvel_test
