// Starting helper programs without a shell: clipboard tools and the file manager.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace clip2md::platform::posix {

// Runs argv[0], found on PATH, with standard input and standard error on /dev/null, and
// collects what it writes to standard output. A program that has not finished within
// time_limit is killed. Gives nothing when the program is not installed, otherwise its output
// when it exits with status 0 and "" in every other case. env_overrides ("NAME=value") are
// added to the environment the program inherits.
std::optional<std::string> capture_output(const std::vector<std::string>& argv,
                                          const std::vector<std::string>& env_overrides,
                                          std::chrono::milliseconds time_limit);

enum class StartResult { started, not_found, failed };

// Starts argv[0], found on PATH, detached from this process: in its own session, with standard
// input, output and error on /dev/null, and not a child of this process, so that no zombie is
// left behind whenever it ends and nothing here waits for it. Reports whether it was executed.
StartResult start_detached(const std::vector<std::string>& argv);

}  // namespace clip2md::platform::posix
