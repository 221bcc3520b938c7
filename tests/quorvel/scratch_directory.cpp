#include "scratch_directory.hpp"

#include <random>
#include <string>

namespace quorvel_test {

std::filesystem::path make_scratch_directory(std::string_view prefix) {
    // create_directory makes none where the name exists, so a folder it makes is the caller's.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = std::filesystem::temp_directory_path() / prefix;
        candidate += std::to_string(random());
        if (std::filesystem::create_directory(candidate))
            return candidate;
    }
    return {};
}

}  // namespace quorvel_test
